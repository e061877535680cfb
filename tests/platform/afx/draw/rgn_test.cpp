// CRgn: one handle or none, handed on by move, freed when it goes.
#include "afx/draw/rgn.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

TEST(CRgn, OwnsOneHandleOrNone)
{
    CRgn rgn;
    EXPECT_EQ(rgn.GetSafeHandle(), nullptr);
    // With no handle there is nothing to delete, and the result says so.
    EXPECT_FALSE(rgn.DeleteObject());
    ASSERT_TRUE(rgn.CreateRectRgn(2, 3, 12, 8));
    const HRGN first = rgn;
    // A new create frees the old region and holds the new one.
    ASSERT_TRUE(rgn.CreateEllipticRgn(0, 0, 4, 4));
    // The new handle may have the same value as the freed one, so only non-null can be asked for
    // here.
    EXPECT_NE(HRGN(rgn), nullptr);
    // A failed create keeps what was held.
    const HRGN held = rgn;
    EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 3, 7));
    EXPECT_EQ(HRGN(rgn), held);
    (void)first;

    // Detach gives the handle up without deleting the region, so it is still valid for the Attach
    // calls below.
    const HRGN detached = rgn.Detach();
    EXPECT_EQ(rgn.GetSafeHandle(), nullptr);
    EXPECT_FALSE(rgn.Attach(nullptr));
    EXPECT_TRUE(rgn.Attach(detached));
    EXPECT_TRUE(rgn.Attach(detached)); // the same handle again changes nothing
    EXPECT_EQ(HRGN(rgn), detached);
    EXPECT_TRUE(rgn.DeleteObject());
    EXPECT_FALSE(rgn.DeleteObject());
}

TEST(CRgn, MovesHandOnTheHandle)
{
    CRgn a;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 5, 5));
    const HRGN h = a;
    CRgn b(std::move(a));
    EXPECT_EQ(a.GetSafeHandle(), nullptr);
    EXPECT_EQ(HRGN(b), h);
    CRgn c;
    ASSERT_TRUE(c.CreateRectRgn(1, 1, 2, 2));
    // c already owns a region when it takes over the handle of b, unlike the move construction
    // above, which starts from nothing.
    c = std::move(b);
    EXPECT_EQ(HRGN(c), h);
    c = CRgn();
    EXPECT_EQ(c.GetSafeHandle(), nullptr);
}

TEST(CRgn, CombineNeedsADestinationAndCopies)
{
    CRgn a, b, out;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 4, 4));
    ASSERT_TRUE(b.CreateRectRgn(2, 2, 6, 6));
    // Combining and copying write into a region that exists already; they do not create one. An
    // empty rectangle, as made below, is enough of a destination.
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_OR), ERROR);
    EXPECT_EQ(out.CopyRgn(&a), ERROR);
    ASSERT_TRUE(out.CreateRectRgn(0, 0, 0, 0));
    // The squares 0 to 4 and 2 to 6 overlap from 2 to 4 on both axes, which is one rectangle.
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    RECT r{};
    EXPECT_EQ(out.GetRgnBox(&r), SIMPLEREGION);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(out.CopyRgn(&b), SIMPLEREGION);
    EXPECT_EQ(out.GetRgnBox(&r), SIMPLEREGION);
    EXPECT_EQ(r.right, 6);
    // Here a is destination and both sources at once, and a region combined with itself by XOR
    // leaves nothing.
    EXPECT_EQ(a.CombineRgn(&a, &a, RGN_XOR), NULLREGION);
    EXPECT_EQ(out.CombineRgn(&a, nullptr, RGN_OR), ERROR);
}

TEST(CRgn, DataOutAndBackIn)
{
    CRgn a;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 4, 2));
    CRgn b;
    ASSERT_TRUE(b.CreateRectRgn(6, 2, 8, 3));
    // The two rectangles do not touch, so the union has to keep both of them.
    ASSERT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    // A null buffer only asks for the size: a header of 32 bytes and 16 for each rectangle, here
    // 64.
    const int size = a.GetRegionData(nullptr, 0);
    ASSERT_EQ(size, 32 + 16 * 2);
    // The image-to-region builder passes 36 + 16 n.
    std::vector<unsigned char> bytes(std::size_t(size) + 4, 0);
    ASSERT_EQ(a.GetRegionData(reinterpret_cast<RGNDATA*>(bytes.data()), size), size);
    CRgn c;
    // The count passed is 4 more than the data needs, 68 against 64. The vector has those 4 bytes
    // too, so a reader that goes by the count stays inside it.
    ASSERT_TRUE(c.CreateFromData(nullptr, size + 4, reinterpret_cast<const RGNDATA*>(bytes.data())));
    CRgn x;
    ASSERT_TRUE(x.CreateRectRgn(0, 0, 0, 0));
    // An empty XOR shows that both regions cover the same points, however each of them splits its
    // area into rectangles.
    EXPECT_EQ(x.CombineRgn(&a, &c, RGN_XOR), NULLREGION);
    EXPECT_FALSE(c.CreateFromData(nullptr, -1, reinterpret_cast<const RGNDATA*>(bytes.data())));
    EXPECT_EQ(CRgn().GetRegionData(nullptr, 0), 0);
}

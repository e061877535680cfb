// A one-shot allocation failure for the tool tests: after
// failNextAllocation() the next operator new on the calling thread throws
// std::bad_alloc, the ones after it succeed again. The program's global
// operator new and delete are replaced for that (malloc and free).
#pragma once

namespace Kestrova::Test {

void failNextAllocation();

} // namespace Kestrova::Test

#pragma once
// Tests of refused access (an unreadable file, a folder that cannot be listed) prove
// nothing when run by root, who reads and lists everything. Such a test starts with
//     if (testsvc::RanInUnprivilegedChild())
//         return;
// As root, the call runs the current test again in a child process as the user
// "nobody" and turns the child's outcome into this test's; otherwise it returns false
// and the test runs here.
namespace testsvc {

bool RanInUnprivilegedChild();

} // namespace testsvc

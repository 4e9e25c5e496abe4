#pragma once
// Lets a test process feel file permissions even when it runs as root: drops the capabilities
// that let root write any file. Call only in a child process (a death-test statement).
// Builds without death tests (the web's) have no child process to drop them in.
#include <gtest/gtest.h>

#if GTEST_HAS_DEATH_TEST
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace cv::test {

#if GTEST_HAS_DEATH_TEST
inline bool DropFileOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}
#else
inline bool DropFileOverrides() { return false; }
#endif

}  // namespace cv::test

// The first line of a test that needs a child process: skipped, saying why, where there is none.
#if GTEST_HAS_DEATH_TEST
#define CV_NEEDS_CHILD_PROCESS() (void)0
#else
#define CV_NEEDS_CHILD_PROCESS() GTEST_SKIP() << "no child processes on this platform"
#endif

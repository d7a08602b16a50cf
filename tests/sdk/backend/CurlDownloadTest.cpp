#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "sdk/backend/CurlDownload.h"

namespace {

bool CurlLoaded() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    return library != nullptr;
}

// A launch that downloads nothing never loads libcurl and its two dozen libraries; the first download
// does. Run in a process of its own, where nothing has downloaded yet.
TEST(CurlDownloadDeathTest, LibcurlIsLoadedByTheFirstDownloadNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (CurlLoaded()) std::exit(1);
            auto cancelled = std::make_shared<std::atomic<bool>>(false);
            // Port 1 on the loopback refuses at once: a failed download, made through libcurl.
            const Platform::UrlDownload download =
                Platform::CurlDownload::Get("http://127.0.0.1:1/", 1024, cancelled);
            std::exit(!download.error.empty() && CurlLoaded() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

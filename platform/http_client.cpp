/*
 * Loads the HTTP module on first use, looks up its factory function and makes clients through it.
 */
#include "platform/http_client.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

std::unique_ptr<HttpClient> makeHttpClient(const std::string& origin, double timeout, std::string& error) {
    using Make = decltype(&trapline_http_client);
    static Make make = nullptr;
    static std::string loadError;
    static std::once_flag once;
    // Loading is tried once, even with several threads calling. A failure is remembered, so later
    // calls return null with the same error.
    std::call_once(once, [] {
        // Kept loaded for the rest of the run.
        void* module = dlopen(TRAPLINE_HTTP_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            loadError = std::string("cannot load the HTTP module: ") + (why ? why : TRAPLINE_HTTP_MODULE);
            return;
        }
        make = reinterpret_cast<Make>(dlsym(module, "trapline_http_client"));
        if (!make) loadError = std::string("the HTTP module has no client: ") + TRAPLINE_HTTP_MODULE;
    });
    if (!make) {
        error = loadError;
        return nullptr;
    }
    // The module allocates the client with new; the unique_ptr takes ownership and deletes it
    // through the virtual destructor.
    return std::unique_ptr<HttpClient>(make(origin.c_str(), timeout));
}

}  // namespace platform

/*
 * Carries each answer in two hops: the fetcher's callback packs it with its stamp, then the
 * main-thread queue runs `done`.
 */
#include "platform/http_web_fetch.h"

namespace platform {

void HttpWebFetch::get(const std::string& address, Done done) {
    fetcher_.get(address, [this, done = std::move(done)](const FetchResult& result, double stamp) {
        WebResponse response{result.ok, result.httpStatus, result.body, result.error, stamp};
        queue_.post([done, response] {
            if (done) done(response);
        });
    });
}

}  // namespace platform

/*
 * Joins the signed parts in a fixed order: a constant first line, four fields each ended by a
 * newline, then the body unchanged.
 */
#include "sdk/online/SignedRequest.h"

namespace Platform {

std::string SignedRequest::Message(std::string_view method, std::string_view target, std::string_view time,
                                   std::string_view nonce, std::string_view body) {
    std::string message = "spiralrun request 1\n";
    for (const std::string_view part : {method, target, time, nonce}) {
        message += part;
        message += '\n';
    }
    message += body;
    return message;
}

}  // namespace Platform

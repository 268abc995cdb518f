/*
 * Sends test requests to the service over loopback and packs each reply into an Answer. Send and
 * Signed both end in Do, which picks the HTTP verb and copies status, body and headers out.
 * NewPlayer registers through the unsigned Send, and the Identity it returns is what Signed needs
 * for later calls.
 */
#include "Client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "Calendar.h"

Client::Client(int port, bool tls) {
    http_ =
        std::make_unique<httplib::Client>((tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port));
    http_->enable_server_certificate_verification(false);
    http_->set_read_timeout(30, 0);
    http_->set_keep_alive(true);
}

Client::~Client() = default;

Answer Client::Do(const std::string& method, const std::string& target, const std::string& body,
                  const std::multimap<std::string, std::string>& headers) {
    httplib::Headers h(headers.begin(), headers.end());
    // GET carries no body, and a method other than GET, POST or PATCH goes out as DELETE.
    httplib::Result r = method == "GET"     ? http_->Get(target.c_str(), h)
                        : method == "POST"  ? http_->Post(target.c_str(), h, body, "application/json")
                        : method == "PATCH" ? http_->Patch(target.c_str(), h, body, "application/json")
                                            : http_->Delete(target.c_str(), h, body, "application/json");
    Answer a;
    // With no response at all, status stays 0, which callers read as an unreachable server.
    if (!r) return a;
    a.status = r->status;
    a.body = r->body;
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
    a.json = nlohmann::json::parse(r->body, nullptr, false);
    a.retryAfter = r->get_header_value("Retry-After");
    return a;
}

Answer Client::Send(const std::string& method, const std::string& target, const std::string& body) {
    return Do(method, target, body, {});
}

Answer Client::Signed(const Identity& who, const std::string& method, const std::string& target,
                      const std::string& body, int64_t time) {
    // The same text is signed and sent as X-Salvo-Time, so the two cannot differ.
    const std::string t = std::to_string(time ? time : server::Calendar::Now());
    const std::string signature = server::Signing::Sign(who.secret, method, target, t, body);
    return Do(method, target, body,
              {{"X-Salvo-Player", who.player}, {"X-Salvo-Time", t}, {"X-Salvo-Signature", signature}});
}

Identity Client::NewPlayer(const std::string& nickname, const std::string& country) {
    const Answer a = Send("POST", "/v1/players", nlohmann::json{{"nickname", nickname}, {"country", country}}.dump());
    EXPECT_EQ(a.status, 201) << a.body;
    if (a.status != 201) return {};
    return {a.json["player"], a.json["secret"]};
}

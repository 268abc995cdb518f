#include "HttpServer.h"

#include <httplib.h>

#include <cstdio>

namespace server {

namespace {

ApiRequest ToApi(const httplib::Request& req) {
    ApiRequest r;
    r.method = req.method;
    r.path = req.path;
    // The target exactly as the client sent it: that is what the signature covers.
    r.target = req.target.empty() ? req.path : req.target;
    for (const auto& [k, v] : req.params) r.query.emplace(k, v);
    r.header = [&req](const std::string& name) { return req.get_header_value(name.c_str()); };
    r.body = req.body;
    r.remote = req.remote_addr;
    return r;
}

void FromApi(const ApiResponse& a, httplib::Response& res) {
    res.status = a.status;
    for (const auto& [k, v] : a.headers) res.set_header(k.c_str(), v);
    res.set_content(a.body, "application/json");
}

}  // namespace

HttpServer::HttpServer(const Settings& settings, Api& api) : settings_(settings), api_(api) {
    if (!settings.tlsCert.empty())
        http_ = std::make_unique<httplib::SSLServer>(settings.tlsCert.c_str(), settings.tlsKey.c_str());
    else
        http_ = std::make_unique<httplib::Server>();
    httplib::Server& s = *http_;
    const int threads = settings.httpThreads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_read_timeout(settings.ioTimeoutSeconds, 0);
    s.set_write_timeout(settings.ioTimeoutSeconds, 0);
    s.set_keep_alive_timeout(std::min(settings.ioTimeoutSeconds, 5));
    s.set_payload_max_length(settings.maxBody);
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        FromApi(api_.Handle(ToApi(req)), res);
    };
    s.Get("/v1/.*", handle);
    s.Post("/v1/.*", handle);
    s.Patch("/v1/.*", handle);
    s.Put("/v1/.*", handle);
    s.Delete("/v1/.*", handle);
    // A body over the bound is refused by the library before it is read; say so in JSON.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([max = settings.maxBody](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (res.status == 413)
                FromApi(Api::Refuse(413, "the body is larger than " + std::to_string(max) + " bytes"), res);
            else if (res.status == 404)
                FromApi(Api::Refuse(404, "not found"), res);
            else if (res.body.empty())
                FromApi(Api::Refuse(res.status, "refused"), res);
            return httplib::Server::HandlerResponse::Handled;
        }));
    if (!settings.web.empty()) {
        s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        s.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        s.set_file_extension_and_mimetype_mapping("json", "application/json");
        s.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        if (!s.set_mount_point("/", settings.web.string()))
            std::fprintf(stderr, "salvo-server: the web folder %s is not a folder; serving no page\n",
                         settings.web.string().c_str());
    }
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(std::string& why) {
    if (!http_->is_valid()) {
        why = "the TLS certificate or key cannot be used";
        return -1;
    }
    const int port = settings_.port == 0 ? http_->bind_to_any_port(settings_.host)
                                         : (http_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
    if (port < 0) why = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
    return port;
}

bool HttpServer::Run() { return http_->listen_after_bind(); }

void HttpServer::Stop() { http_->stop(); }

}  // namespace server

/*
 * Answers web requests from a table of prepared responses. The constructor opens the listening
 * socket and starts an accepting thread, which hands each connection to a thread of its own; that
 * thread reads the request head, looks up the path, waits if the response is held, and sends it.
 * One mutex guards the routes, the released paths, the list of threads, the counter and the stop
 * flag, and a condition variable wakes the held ones. A path has to be registered before it is
 * requested, or the answer is a 404. Destruction stops and joins all threads.
 */
#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of web fetches: each path has a canned
// response, which may be held back until the test releases it. One connection per request,
// each served on its own thread and closed after the response.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    // Tests fill this with plain brace lists, so the order of the fields is part of its interface.
    struct Response {
        int status = 200;
        std::string body;
        // Extra header lines ("Location: /next").
        std::vector<std::string> headers;
        // Without Content-Length, the body ends when the connection closes.
        bool sendContentLength = true;
        // Sent only after Release(path), or never when the server stops first.
        bool held = false;
    };

    LocalHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0) {
            throw std::runtime_error("socket");
        }
        int yes = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so servers in parallel tests do not collide.
        // getsockname() below reads back which port it was.
        address.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 16) != 0) {
            ::close(listenFd_);
            // The destructor does not run when the constructor throws, so the socket is closed by
            // hand first.
            throw std::runtime_error("bind or listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket listens and every member is built; acceptor_ is declared
        // before the mutex its thread locks, so starting it in an initialiser would be too early.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so that a held connection cannot check the flag, miss the
            // notification and then sleep on.
            stopping_ = true;
        }
        released_.notify_all();
        ::shutdown(listenFd_, SHUT_RDWR);
        // The shutdown makes accept() fail, which ends the loop. Only after this join is the list
        // of connections final, so it can be walked without the lock.
        acceptor_.join();
        ::close(listenFd_);
        for (std::thread& t : connections_) {
            t.join();
        }
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, Response response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }
    // A release is permanent and may come before the request: the path stays in the list, and
    // later requests for it are not held either.
    void Release(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            releasedPaths_.push_back(path);
        }
        released_.notify_all();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts 404 answers too. A held request counts once it is released, and the count rises
    // before the response is sent.
    int RequestsServed() const {
        std::lock_guard lock(mutex_);
        return requestsServed_;
    }

    // An address on which nothing listens: a port that was just free.
    static std::string UrlWithoutServer(const std::string& path) {
        // Binds without listening, just to learn a port number, and gives it back, so that a
        // connection to it is refused.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
    }

private:
    void AcceptLoop() {
        while (true) {
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) {
                return;  // shut down
            }
            std::lock_guard lock(mutex_);
            // A connection accepted while the server is stopping is closed here, so no thread is
            // added to the list the destructor is about to join.
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.emplace_back([this, fd] { ServeConnection(fd); });
        }
    }

    void ServeConnection(int fd) {
        std::string request;
        char buffer[1024];
        // The head may arrive in pieces. Searching the whole text each time also finds an end mark
        // split between two reads.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const size_t start = request.find(' ') + 1;
        // For "GET /more-games.txt HTTP/1.1" the first space is at 3, so start is 4; the next is
        // at 19, which leaves the 15 characters of the path.
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Response response;
        {
            std::unique_lock lock(mutex_);
            auto route = routes_.find(path);
            if (route == routes_.end()) {
                response.status = 404;
                response.body = "no such page\n";
            } else {
                // A copy, so that it can be sent without the lock and a later Serve() does not
                // change it.
                response = route->second;
            }
            if (response.held) {
                // Waiting gives up the mutex, so Release() and other connections can go on. The
                // condition is tested before sleeping, so an earlier release is enough.
                released_.wait(lock, [&] {
                    return stopping_ || std::find(releasedPaths_.begin(), releasedPaths_.end(),
                                                  path) != releasedPaths_.end();
                });
                if (stopping_) {
                    ::close(fd);
                    return;
                }
            }
            ++requestsServed_;
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.status) + " Canned\r\n";
        for (const std::string& header : response.headers) {
            out += header + "\r\n";
        }
        if (response.sendContentLength) {
            out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        }
        out += "Content-Type: text/plain\r\nConnection: close\r\n\r\n" + response.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone into an error result instead of a SIGPIPE that would end the test
            // program.
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    // Mutable so that the const RequestsServed() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> releasedPaths_;
    std::vector<std::thread> connections_;
    int requestsServed_ = 0;
    bool stopping_ = false;
};

}  // namespace testing_support

// tests/shared/HttpTestServer.cpp -- the loopback HTTP server and the proxy setting
#include "HttpTestServer.h"

#include <stdexcept>

namespace {

// Applied as the receive timeout on each client socket, so a client that stops sending mid-request
// makes recv fail after 5 s instead of blocking the server thread indefinitely.
constexpr DWORD ReadTimeoutMs = 5000;

// The sizes are compared first, then CompareStringA with the invariant locale and NORM_IGNORECASE,
// so "content-length" matches "Content-Length".
bool SameTextNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                                  b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Strips spaces and tabs from both ends, for example "  12\t" becomes "12". Text made only of
// blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// send may accept only part of the buffer, so it loops on the remainder. A failed send stops the
// loop quietly.
void SendAll(SOCKET socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        int n = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0) return;   // the client went away; the script simply ends
        sent += static_cast<size_t>(n);
    }
}

// Used as function-local statics, so WSAStartup runs on first use and WSACleanup runs at program
// exit.
struct TWinsock {
    TWinsock() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    }
    ~TWinsock() { WSACleanup(); }
};

// Binding port 0 lets the system choose a free port, and getsockname reads the chosen port back
// into portOut. If any step fails, the socket is closed before the throw.
SOCKET ListenOnLoopback(unsigned short& portOut) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    portOut = ntohs(address.sin_port);
    return s;
}

}  // namespace

// Returns every matching value in the order received, duplicates included. It returns an empty
// vector when none match.
std::vector<std::string> TReceivedRequest::HeaderValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : Headers)
        if (SameTextNoCase(n, name)) values.push_back(v);
    return values;
}

TScriptedAnswer TScriptedAnswer::Status(int status, const std::string& body) {
    // Only 200, 404 and 500 get a real reason phrase; any other code gets "Status". For example,
    // Status(404, "x") sends "HTTP/1.0 404 Not Found" with Content-Length: 1.
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 500 ? "Internal Server Error" : "Status";
    TScriptedAnswer answer;
    answer.Then(0, "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
    return answer;
}

TScriptedAnswer TScriptedAnswer::WithLength(const std::string& lengthText, const std::string& body) {
    TScriptedAnswer answer;
    // lengthText is pasted in verbatim, so it may disagree with the body or not be a number at
    // all.
    answer.Then(0, "HTTP/1.0 200 OK\r\nContent-Length: " + lengthText + "\r\n\r\n" + body);
    return answer;
}

TScriptedAnswer TScriptedAnswer::WithoutLength(const std::string& body) {
    TScriptedAnswer answer;
    answer.Then(0, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    return answer;
}

TScriptedAnswer TScriptedAnswer::Redirect(int status, const std::string& location) {
    TScriptedAnswer answer;
    answer.Then(0, "HTTP/1.0 " + std::to_string(status) + " Moved\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
    return answer;
}

TScriptedAnswer& TScriptedAnswer::Then(DWORD delayMs, const std::string& bytes) {
    Pieces.push_back({delayMs, bytes, nullptr});
    return *this;
}

TScriptedAnswer& TScriptedAnswer::ThenWhen(HANDLE gate, const std::string& bytes) {
    Pieces.push_back({0, bytes, gate});
    return *this;
}

TScriptedAnswer& TScriptedAnswer::ThenTrickle(const std::string& bytes, DWORD everyMs, HANDLE until) {
    // A non-zero RepeatMs is what makes ServeConnection treat this piece as a trickle rather than
    // a single send.
    Pieces.push_back({0, bytes, until, everyMs});
    return *this;
}

TScriptedAnswer& TScriptedAnswer::ThenSilence() {
    HoldOpen = true;
    return *this;
}

THttpTestServer::THttpTestServer() {
    static TWinsock winsock;
    // The port is bound before the thread starts, so Port() is valid as soon as the constructor
    // returns.
    FListener = ListenOnLoopback(FPort);
    FThread = std::thread([this] { Serve(); });
}

THttpTestServer::~THttpTestServer() {
    // The flag is set before the join. Idle polling and the gated, trickled and held waits all
    // check it. The listener is closed only after the thread ends, so Serve never selects on a
    // closed socket.
    FStop = true;
    FThread.join();
    closesocket(FListener);
}

unsigned short THttpTestServer::UnusedPort() {
    static TWinsock winsock;
    unsigned short port = 0;
    closesocket(ListenOnLoopback(port));
    return port;
}

// Locked because the server thread pops from the same queue.
void THttpTestServer::Enqueue(TScriptedAnswer answer) {
    std::lock_guard<std::mutex> guard(FLock);
    FAnswers.push_back(std::move(answer));
}

std::vector<TReceivedRequest> THttpTestServer::Requests() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FRequests;
}

void THttpTestServer::Serve() {
    while (!FStop) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(FListener, &readable);
        timeval wait = {0, 20000};
        // The 20 ms timeout bounds how long an idle server takes to notice FStop. Connections are
        // served strictly one after another.
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(FListener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        ServeConnection(client);
        closesocket(client);
        // Counted only after closesocket, so a test that sees the new count knows the connection
        // is already closed.
        ++FAnswersFinished;
    }
}

void THttpTestServer::ServeConnection(SOCKET client) {
    DWORD timeout = ReadTimeoutMs;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    std::string data;
    char chunk[4096];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int n = recv(client, chunk, sizeof(chunk), 0);
        // If the client closes or times out before the blank line, nothing is recorded and no
        // scripted answer is consumed.
        if (n <= 0) return;
        data.append(chunk, static_cast<size_t>(n));
    }
    TReceivedRequest request;
    size_t lineEnd = data.find("\r\n");
    request.RequestLine = data.substr(0, lineEnd);
    size_t pos = lineEnd + 2;
    while (pos < headerEnd) {
        size_t next = data.find("\r\n", pos);
        std::string line = data.substr(pos, next - pos);
        size_t colon = line.find(':');
        // Each line is split at its first colon. A line with no colon becomes a name with an empty
        // value.
        request.Headers.emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : Trimmed(line.substr(colon + 1)));
        pos = next + 2;
    }
    size_t bodyLength = 0;
    // When several Content-Length headers arrive, the last one decides the length.
    for (const std::string& v : request.HeaderValues("Content-Length")) bodyLength = std::stoul(v);
    request.Body = data.substr(headerEnd + 4);
    while (request.Body.size() < bodyLength) {
        int n = recv(client, chunk, sizeof(chunk), 0);
        if (n <= 0) break;
        request.Body.append(chunk, static_cast<size_t>(n));
    }
    // This 503 is used only when the queue is empty. Recording the request and taking the answer
    // under one lock pairs each request with its queue entry in order.
    TScriptedAnswer answer = TScriptedAnswer::Status(503, "no answer scripted");
    {
        std::lock_guard<std::mutex> guard(FLock);
        FRequests.push_back(request);
        if (!FAnswers.empty()) {
            answer = std::move(FAnswers.front());
            FAnswers.pop_front();
        }
    }
    for (const auto& piece : answer.Pieces) {
        if (piece.DelayMs) Sleep(piece.DelayMs);
        if (piece.RepeatMs) {
            while (!FStop && WaitForSingleObject(piece.Gate, piece.RepeatMs) == WAIT_TIMEOUT) SendAll(client, piece.Bytes);
            continue;
        }
        // Polled, so the destructor's stop flag ends the wait as well.
        if (piece.Gate)
            while (!FStop && WaitForSingleObject(piece.Gate, 20) == WAIT_TIMEOUT) {
            }
        SendAll(client, piece.Bytes);
    }
    // Incoming data is read and discarded until the client closes or the server stops.
    if (answer.HoldOpen) WaitForClientToClose(client);
    // SD_SEND marks the end of the response, which HTTP/1.0 answers without a length depend on.
    shutdown(client, SD_SEND);
}

void THttpTestServer::WaitForClientToClose(SOCKET client) {
    // Polled, so the destructor's stop flag ends the wait as well.
    char chunk[256];
    while (!FStop) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(client, &readable);
        timeval wait = {0, 20000};
        // A readable socket whose recv returns 0 or an error means the client has closed.
        if (select(0, &readable, nullptr, nullptr, &wait) > 0 && recv(client, chunk, sizeof(chunk), 0) <= 0) return;
    }
}

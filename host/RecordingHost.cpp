// Recording host: every call is kept, answers come from the test's script.
#include "RecordingHost.h"

#include "HostBridge.h"
#include "HostCallbacks.h"

namespace host {

// Empties the bridge, then routes each entry of kHostMethods to record. Name and signature are
// captured together because the pair is the key for both answers and call filters.
RecordingHost::RecordingHost() {
    auto& bridge = HostBridge::getInstance();
    bridge.unregisterAll();
    for (const HostMethodName& m : kHostMethods) {
        std::string name = m.name, signature = m.signature;
        bridge.registerMethod(m, [this, name, signature](const HostArgs& a) { return record(name, signature, a); });
    }
}

RecordingHost::~RecordingHost() {
    // The registered closures capture `this`, so they must leave the bridge before the object
    // goes.
    HostBridge::getInstance().unregisterAll();
    HostBridge::getInstance().clearReceivers();
}

HostValue RecordingHost::record(const std::string& name, const std::string& signature, const HostArgs& args) {
    // Calls may arrive from several threads; the lock keeps the list whole and its order the order
    // of arrival.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({name, signature, args, std::this_thread::get_id(), HostBridge::isMainThread()});
    auto it = m_answers.find({name, signature});
    // An unscripted call is still recorded.
    return it == m_answers.end() ? HostValue() : it->second;
}

void RecordingHost::answer(const HostMethodName& method, const HostValue& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Scripting the same method again replaces its earlier answer.
    m_answers[{method.name, method.signature}] = value;
}

// Affects the bridge alone: calls already recorded and a scripted answer stay.
void RecordingHost::removeMethod(const HostMethodName& method) { HostBridge::getInstance().unregisterMethod(method); }

// Returns a copy made under the lock, so a test can walk it while other threads go on calling.
std::vector<RecordingHost::Call> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<RecordingHost::Call> RecordingHost::callsTo(const HostMethodName& method) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Call> out;
    for (const auto& c : m_calls)
        if (c.name == method.name && c.signature == method.signature) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingHost::names() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& c : m_calls) out.push_back(c.name);
    return out;
}

// Forgets the calls but keeps the scripted answers.
void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// The callbacks are fired without holding m_mutex, so host calls made from inside one can be
// recorded without a deadlock.
void RecordingHost::fireAd(int code) { cbAd(code); }
void RecordingHost::fireShare(int result) { cbShare(result); }
void RecordingHost::fireSendRanking(const std::string& text) { cbSendRanking(text); }
void RecordingHost::fireRankingList(const std::string& text) { cbGetRankingList(text); }

}  // namespace host

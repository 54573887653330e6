// Recording host: every call is kept, answers come from the test's script.
#include "RecordingHost.h"

#include "HostBridge.h"
#include "HostCallbacks.h"
#include "HostMethodTable.h"

namespace host {

// Stands in for a real host by registering one handler for each entry of the method table, after
// clearing whatever was registered before. Each handler carries its own name and signature into
// record, which logs the call and looks up the scripted answer. One mutex guards the call log and
// the answers, so calls may arrive on other threads while the test reads. The handlers capture
// this, so the destructor has to unregister them before the object goes away.
RecordingHost::RecordingHost() {
    auto& bridge = HostBridge::getInstance();
    bridge.unregisterAll();
    for (const auto& m : kHostMethods) {
        std::string name = m.name, signature = m.signature;
        bridge.registerMethod(name, signature,
                              [this, name, signature](const HostArgs& args) { return record(name, signature, args); });
    }
}

RecordingHost::~RecordingHost() {
    HostBridge::getInstance().unregisterAll();
    HostBridge::getInstance().clearReceivers();
}

HostValue RecordingHost::record(const std::string& name, const std::string& signature, const HostArgs& args) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({name, signature, args, std::this_thread::get_id(), HostBridge::isMainThread()});
    auto it = m_answers.find(name);
    // Answers are looked up by name alone, so methods that share a name but differ in signature
    // get the same one.
    return it == m_answers.end() ? HostValue() : it->second;
}

void RecordingHost::answer(const std::string& name, const HostValue& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[name] = value;
}

void RecordingHost::removeMethod(const std::string& name, const std::string& signature) {
    HostBridge::getInstance().unregisterMethod(name, signature);
}

// Returns a copy made under the lock, so later calls do not alter what the test is examining.
std::vector<RecordingHost::Call> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<RecordingHost::Call> RecordingHost::callsTo(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Call> out;
    for (const auto& c : m_calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingHost::names() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& c : m_calls) out.push_back(c.name);
    return out;
}

// Drops the log only; scripted answers and registered methods stay in place.
void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// The callbacks are fired without holding m_mutex, so a receiver that calls back into the host can
// reach record without deadlocking.
void RecordingHost::fireAd(int code) { cbAd(code); }
void RecordingHost::fireShare(int result) { cbShare(result); }
void RecordingHost::fireSendRanking(const std::string& text) { cbSendRanking(text); }
void RecordingHost::fireRankingList(const std::string& text) { cbGetRankingList(text); }

}  // namespace host

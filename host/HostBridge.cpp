// Method registry by (name, signature) and the main-thread delivery of the host's callbacks.
#include "HostBridge.h"

#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace host {

namespace {
// Taken during static initialisation, which runs on the thread that starts the process.
const std::thread::id kMainThreadId = std::this_thread::get_id();
}  // namespace

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

bool HostBridge::registerMethod(const std::string& name, const std::string& signature, HostMethod method) {
    auto parsed = HostSignature::parse(signature);
    if (!parsed) {
        engine::log("HostBridge: bad signature %s for %s", signature.c_str(), name.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods[{name, signature}] = Entry{*parsed, std::move(method)};
    return true;
}

void HostBridge::unregisterMethod(const std::string& name, const std::string& signature) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods.erase({name, signature});
}

void HostBridge::unregisterAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods.clear();
}

bool HostBridge::hasMethod(const std::string& name, const std::string& signature) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods.count({name, signature}) > 0;
}

std::vector<std::pair<std::string, std::string>> HostBridge::registeredMethods() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : m_methods) out.push_back(entry.first);
    return out;
}

HostValue HostBridge::call(const std::string& name, const std::string& signature, const HostArgs& args) {
    auto parsed = HostSignature::parse(signature);
    HostValue empty = parsed ? emptyValue(parsed->returnKind()) : HostValue();
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_methods.find({name, signature});
        if (it == m_methods.end()) {
            engine::log("HostBridge: no method %s %s; call skipped", name.c_str(), signature.c_str());
            return empty;
        }
        entry = it->second;
    }
    auto marshalled = entry.signature.marshal(args);
    if (!marshalled) {
        engine::log("HostBridge: arguments do not fit %s %s; call skipped", name.c_str(), signature.c_str());
        return empty;
    }
    // The method runs outside the lock: it may call back into the bridge.
    return entry.signature.fitReturn(entry.method ? entry.method(*marshalled) : empty);
}

void HostBridge::clearReceivers() {
    m_adReceiver = nullptr;
    m_shareReceiver = nullptr;
    m_sendRankingReceiver = nullptr;
    m_rankingListReceiver = nullptr;
}

bool HostBridge::isMainThread() {
    return std::this_thread::get_id() == kMainThreadId;
}

void HostBridge::onMainThread(std::function<void()> fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(fn));
}

void HostBridge::deliverAd(int code) {
    onMainThread([this, code] {
        // A copy: the receiver may replace itself while it runs.
        auto receiver = m_adReceiver;
        if (receiver) receiver(code);
    });
}

void HostBridge::deliverShare(int result) {
    onMainThread([this, result] {
        // A copy: the receiver may replace itself while it runs.
        auto receiver = m_shareReceiver;
        if (receiver) receiver(result);
    });
}

void HostBridge::deliverSendRanking(const std::string& text) {
    onMainThread([this, text] {
        // A copy: the receiver may replace itself while it runs.
        auto receiver = m_sendRankingReceiver;
        if (receiver) receiver(text);
    });
}

void HostBridge::deliverRankingList(const std::string& text) {
    onMainThread([this, text] {
        // A copy: the receiver may replace itself while it runs.
        auto receiver = m_rankingListReceiver;
        if (receiver) receiver(text);
    });
}

}  // namespace host

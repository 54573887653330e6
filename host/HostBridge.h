// HostBridge: the one door between the game and the platform host. The game calls host methods
// by name and signature; the host answers through the four native callbacks (HostCallbacks.h),
// which the bridge hands to the receivers the game installed.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "HostMethodTable.h"
#include "HostSignature.h"
#include "HostValue.h"

namespace host {

using HostMethod = std::function<HostValue(const HostArgs&)>;
using IntReceiver = std::function<void(int)>;
using TextReceiver = std::function<void(const std::string&)>;

class HostBridge {
public:
    static HostBridge& getInstance();

    /// Registers (or replaces) a method under name + signature. False (and a log line) for a
    /// signature the bridge cannot carry.
    bool registerMethod(const std::string& name, const std::string& signature, HostMethod method);
    void unregisterMethod(const std::string& name, const std::string& signature);
    /// Drops every method (a host uninstalls itself with this).
    void unregisterAll();
    bool hasMethod(const std::string& name, const std::string& signature) const;
    /// The same by a method of the table (HostMethodTable.h).
    bool registerMethod(const HostMethodName& m, HostMethod method) {
        return registerMethod(m.name, m.signature, std::move(method));
    }
    void unregisterMethod(const HostMethodName& m) { unregisterMethod(m.name, m.signature); }
    bool hasMethod(const HostMethodName& m) const { return hasMethod(m.name, m.signature); }
    /// Every registered (name, signature), in order.
    std::vector<std::pair<std::string, std::string>> registeredMethods() const;

    /// Calls a method. An unregistered method, or arguments that do not fit the signature, skip
    /// the call with one log line and give the empty value of the return kind (false, 0, "").
    HostValue call(const std::string& name, const std::string& signature, const HostArgs& args);
    HostValue call(const HostMethodName& m, const HostArgs& args) { return call(m.name, m.signature, args); }

    template <typename... A>
    void callVoid(const std::string& name, const std::string& signature, A&&... args) {
        call(name, signature, pack(std::forward<A>(args)...));
    }
    template <typename... A>
    bool callBool(const std::string& name, const std::string& signature, A&&... args) {
        HostValue v = call(name, signature, pack(std::forward<A>(args)...));
        auto* b = std::get_if<bool>(&v);
        return b && *b;
    }
    template <typename... A>
    std::string callString(const std::string& name, const std::string& signature, A&&... args) {
        HostValue v = call(name, signature, pack(std::forward<A>(args)...));
        auto* s = std::get_if<std::string>(&v);
        return s ? *s : std::string();
    }
    /// The calls the game's bridges make: a method of the table, its arguments.
    template <typename... A>
    void callVoid(const HostMethodName& m, A&&... args) {
        callVoid(m.name, m.signature, std::forward<A>(args)...);
    }
    template <typename... A>
    bool callBool(const HostMethodName& m, A&&... args) {
        return callBool(m.name, m.signature, std::forward<A>(args)...);
    }
    template <typename... A>
    std::string callString(const HostMethodName& m, A&&... args) {
        return callString(m.name, m.signature, std::forward<A>(args)...);
    }

    /// Where the four callbacks go (set by the game's bridges, main thread only).
    void setAdReceiver(IntReceiver receiver) { m_adReceiver = std::move(receiver); }
    void setShareReceiver(IntReceiver receiver) { m_shareReceiver = std::move(receiver); }
    void setSendRankingReceiver(TextReceiver receiver) { m_sendRankingReceiver = std::move(receiver); }
    void setRankingListReceiver(TextReceiver receiver) { m_rankingListReceiver = std::move(receiver); }
    void clearReceivers();

    /// Delivery of a callback. On the main thread the receiver runs at once; from any other
    /// thread the delivery is posted to the Director's main-thread queue and runs in the next
    /// frame, so game code never runs off the main thread.
    void deliverAd(int code);
    void deliverShare(int result);
    void deliverSendRanking(const std::string& text);
    void deliverRankingList(const std::string& text);

    /// Whether the caller is on the thread that started the process (the engine's main thread).
    static bool isMainThread();

private:
    HostBridge() = default;
    struct Entry {
        HostSignature signature;
        HostMethod method;
    };

    template <typename T>
    static HostValue toValue(T&& arg) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) return HostValue(arg);
        else if constexpr (std::is_integral_v<D>) return HostValue(static_cast<int64_t>(arg));
        else if constexpr (std::is_floating_point_v<D>) return HostValue(static_cast<double>(arg));
        else return HostValue(std::string(std::forward<T>(arg)));
    }
    template <typename... A>
    static HostArgs pack(A&&... args) {
        return HostArgs{toValue(std::forward<A>(args))...};
    }
    static void onMainThread(std::function<void()> fn);

    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Entry> m_methods;
    IntReceiver m_adReceiver, m_shareReceiver;
    TextReceiver m_sendRankingReceiver, m_rankingListReceiver;
};

}  // namespace host

// RecordingHost: the host tests drive. It registers every host method, writes down each call
// (name, signature, arguments, thread) and answers as the test scripted; the test fires the
// native callbacks when it wants them.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HostMethodTable.h"
#include "HostValue.h"

namespace host {

class RecordingHost {
public:
    struct Call {
        std::string name;
        std::string signature;
        HostArgs args;
        std::thread::id thread;
        bool onMainThread = false;
    };

    /// Registers every method of the host table with the bridge (replacing any other host).
    RecordingHost();
    /// Unregisters every method and forgets the game's receivers.
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    /// What a method answers from now on (unscripted methods answer the empty value).
    void answer(const HostMethodName& method, const HostValue& value);
    /// Takes one method away, as a host without it would be.
    void removeMethod(const HostMethodName& method);

    std::vector<Call> calls() const;
    /// The calls of one method of the table (its name and its signature).
    std::vector<Call> callsTo(const HostMethodName& method) const;
    size_t count(const HostMethodName& method) const { return callsTo(method).size(); }
    /// Names of every call, in order (handy for checking a sequence).
    std::vector<std::string> names() const;
    void clear();

    /// The native callbacks, as the host would send them (from the calling thread).
    void fireAd(int code);
    void fireShare(int result);
    void fireSendRanking(const std::string& text);
    void fireRankingList(const std::string& text);

private:
    HostValue record(const std::string& name, const std::string& signature, const HostArgs& args);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::map<std::pair<std::string, std::string>, HostValue> m_answers;
};

}  // namespace host

// Date texts from master data and the device clock, and the one-shot check of that clock.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace MLUtil {

class TimeUtil {
public:
    /// The device clock, or the time fixed by `setFixedNow`.
    static time_t getNow();
    /// Makes `getNow` answer `now` (a run on a given day); 0 goes back to the device clock.
    static void setFixedNow(time_t now);
    /// "%Y-%m-%d %H:%M:%S" read as local time without daylight saving; 0 when it does not match.
    static time_t convertDate(const std::string& text);
    /// start <= now <= end, both bounds inclusive.
    static bool isDuringTheTerm(const std::string& start, const std::string& end);
    static bool isDuringTheTerm(const std::string& start, const std::string& end, time_t now);
    /// Month (no leading zero), monthText, two-digit day, dayText, in local time.
    static std::string convertDateToMonthDay(time_t time, const std::string& monthText, const std::string& dayText);

    /// Asks the time server at `url` (2-second connect timeout; an empty address asks nobody) and
    /// reports on the main thread whether the device clock can be trusted. A verified clock is
    /// remembered in UserDefault as "lastVerifiedTime".
    static void verifyTime(const std::string& url, const std::function<void(bool)>& onResult);
    /// The verdict on one answer of the time server ({"serverTime": seconds}), logged as it goes:
    /// a server a minute or more off refuses the clock; no usable answer trusts the device clock
    /// unless it is earlier than `lastVerified`, the clock of the last verified launch.
    static bool isClockCorrect(bool succeeded, const std::vector<char>& body, time_t now, time_t lastVerified);
};

}  // namespace MLUtil

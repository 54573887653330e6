/*
 * Answers date questions against one clock, getNow, and judges whether that clock can be believed.
 * verifyTime fetches the server's answer, isClockCorrect compares it with the clock or falls back
 * on the stored mark, and an accepted clock then moves that mark forward. A time set by
 * setFixedNow reaches all of these, the verification included.
 */
#include "data/TimeUtil.h"

#include <picojson.h>

#include <cstdlib>

#include "data/ApiCenter.h"
#include "data/StringUtil.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpResponse.h"

namespace MLUtil {
namespace {
// The device clock may be this many seconds off the server's before rewards stop recovering.
constexpr double kMaxClockSkew = 60.0;
constexpr int kTimeServerConnectTimeout = 2;

// Leaves serverTime untouched unless it returns true. The value must be a JSON number; a quoted
// one is refused.
bool readServerTime(const std::vector<char>& body, double& serverTime) {
    picojson::value doc;
    std::string error = engine::parseJson(std::string(body.begin(), body.end()), doc);
    if (!error.empty() || !doc.is<picojson::object>()) return false;
    const auto& object = doc.get<picojson::object>();
    auto it = object.find("serverTime");
    if (it == object.end() || !it->second.is<double>()) return false;
    serverTime = it->second.get<double>();
    return true;
}

constexpr const char* kLastVerifiedKey = "lastVerifiedTime";

// Text that holds no number reads as 0, a mark that no present-day clock falls behind.
time_t lastVerifiedTime() {
    std::string text = engine::UserDefault::getInstance().getStringForKey(kLastVerifiedKey);
    return static_cast<time_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Only forward: a verified launch never lowers the mark a later one is measured against.
void rememberVerifiedTime(time_t now) {
    if (now <= lastVerifiedTime()) return;
    engine::UserDefault::getInstance().setStringForKey(kLastVerifiedKey, std::to_string(static_cast<long long>(now)));
}
}  // namespace

namespace {
// Zero means not fixed, so the epoch itself cannot be fixed.
time_t g_fixedNow = 0;
}

time_t TimeUtil::getNow() { return g_fixedNow != 0 ? g_fixedNow : std::time(nullptr); }

void TimeUtil::setFixedNow(time_t now) { g_fixedNow = now; }

// The 0 for unreadable text is also a valid time, so callers cannot tell it from the epoch.
time_t TimeUtil::convertDate(const std::string& text) {
    std::tm fields{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields)) return 0;
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

bool TimeUtil::isDuringTheTerm(const std::string& start, const std::string& end) {
    return isDuringTheTerm(start, end, getNow());
}

// An unreadable date counts as 0: as the start it leaves the term open from 1970, as the end it
// makes the term long over.
bool TimeUtil::isDuringTheTerm(const std::string& start, const std::string& end, time_t now) {
    return convertDate(start) <= now && now <= convertDate(end);
}

std::string TimeUtil::convertDateToMonthDay(time_t time, const std::string& monthText, const std::string& dayText) {
    std::tm fields{};
    localtime_r(&time, &fields);
    // tm_mon counts from 0, hence the + 1. The fifth of March with "/" and an empty dayText gives
    // "3/05".
    return StringUtil::formatText("%d%s%02d%s", fields.tm_mon + 1, monthText.c_str(), fields.tm_mday, dayText.c_str());
}

bool TimeUtil::isClockCorrect(bool succeeded, const std::vector<char>& body, time_t now, time_t lastVerified) {
    double serverTime = 0;
    // A failed request, an empty body and an unreadable answer are treated alike.
    if (!succeeded || body.empty() || !readServerTime(body, serverTime)) {
        engine::log("NTPサーバとの通信に失敗しました");
        // Without a time server the cool-downs would never come back; a clock turned back to
        // before a launch already seen is the one cheat the device alone can still catch.
        if (now >= lastVerified) return true;
        engine::log("the device clock is earlier than the last verified launch");
        return false;
    }
    double skew = std::abs(serverTime - static_cast<double>(now));
    if (skew >= kMaxClockSkew) engine::log("**** time is inCorrect!!!!!");
    // The limit itself is refused: 59 seconds off passes, 60 does not.
    return skew < kMaxClockSkew;
}

void TimeUtil::verifyTime(const std::string& url, const std::function<void(bool)>& onResult) {
    // Holds its own copy of onResult, since the answer may come after verifyTime has returned. The
    // clock is read when the answer is judged, so the wait for the server is not counted as skew.
    auto report = [onResult](bool succeeded, const std::vector<char>& body) {
        time_t now = getNow();
        bool ok = isClockCorrect(succeeded, body, now, lastVerifiedTime());
        // The old mark is read for the verdict before it is moved, and a refused clock leaves it
        // alone.
        if (ok) rememberVerifiedTime(now);
        if (onResult) onResult(ok);
    };
    if (url.empty()) {
        // Here onResult runs before verifyTime returns, and the verdict rests on the stored mark
        // alone.
        report(false, {});
        return;
    }
    auto callback = [report](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response) return report(false, {});
        report(response->isSucceed(), response->getResponseData());
    };
    ApiCenter::getInstance()->getData(url, callback, kTimeServerConnectTimeout, true);
}

}  // namespace MLUtil

#include "data/TimeUtil.h"

#include <picojson.h>

#include <boost/format.hpp>
#include <cstdlib>

#include "core/JsonText.h"
#include "core/Log.h"
#include "data/ApiCenter.h"
#include "net/HttpResponse.h"

namespace MLUtil {
namespace {
// The device clock may be this many seconds off the server's before rewards stop recovering.
constexpr double kMaxClockSkew = 60.0;
constexpr int kTimeServerConnectTimeout = 2;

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
}  // namespace

namespace {
time_t g_fixedNow = 0;
}

time_t TimeUtil::getNow() { return g_fixedNow != 0 ? g_fixedNow : std::time(nullptr); }

void TimeUtil::setFixedNow(time_t now) { g_fixedNow = now; }

time_t TimeUtil::convertDate(const std::string& text) {
    std::tm fields{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields)) return 0;
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

bool TimeUtil::isDuringTheTerm(const std::string& start, const std::string& end) {
    return isDuringTheTerm(start, end, getNow());
}

bool TimeUtil::isDuringTheTerm(const std::string& start, const std::string& end, time_t now) {
    return convertDate(start) <= now && now <= convertDate(end);
}

std::string TimeUtil::convertDateToMonthDay(time_t time, const std::string& monthText, const std::string& dayText) {
    std::tm fields{};
    localtime_r(&time, &fields);
    return (boost::format("%d%s%02d%s") % (fields.tm_mon + 1) % monthText % fields.tm_mday % dayText).str();
}

bool TimeUtil::isClockCorrect(bool succeeded, const std::vector<char>& body, time_t now) {
    double serverTime = 0;
    if (!succeeded || body.empty() || !readServerTime(body, serverTime)) {
        engine::log("NTPサーバとの通信に失敗しました");
        return false;
    }
    double skew = std::abs(serverTime - static_cast<double>(now));
    if (skew >= kMaxClockSkew) engine::log("**** time is inCorrect!!!!!");
    return skew < kMaxClockSkew;
}

void TimeUtil::verifyTime(const std::string& url, std::function<void(bool)> onResult) {
    auto callback = [onResult](engine::HttpClient*, engine::HttpResponse* response) {
        bool ok = response && isClockCorrect(response->isSucceed(), response->getResponseData(), getNow());
        if (onResult) onResult(ok);
    };
    ApiCenter::getInstance()->getData(url, callback, kTimeServerConnectTimeout, true);
}

}  // namespace MLUtil

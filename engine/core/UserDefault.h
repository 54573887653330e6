// A small key-value store persisted as an XML file in the data folder.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    /// Every set is written at once; flush() is kept for callers that expect it.
    void flush();

    /// Re-reads the store from the data folder (after the data folder changed).
    void reload();
    std::string filePath() const;

private:
    UserDefault();
    void set(const std::string& key, const std::string& value);
    const std::string* find(const std::string& key) const;
    std::map<std::string, std::string> m_values;
};

}  // namespace engine

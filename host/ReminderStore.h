// ReminderStore: the desktop's pending reminder notifications, one line each in a file of the
// data folder: "<due time, seconds since the epoch>\t<id>\t<text>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class ReminderStore {
public:
    /// Cancelling with this id drops every reminder.
    static constexpr int kAll = -1;

    struct Reminder {
        int64_t due = 0;
        int id = 0;
        std::string text;
    };

    explicit ReminderStore(std::string path) : m_path(std::move(path)) {}

    /// Adds a reminder due `delaySeconds` after `now`; one with the same id is replaced.
    void add(int64_t now, double delaySeconds, const std::string& text, int id) const;
    /// Drops the reminder with that id, or every one for kAll.
    void cancel(int id) const;
    /// The pending reminders in file order (bad lines are skipped).
    std::vector<Reminder> list() const;

private:
    void write(const std::vector<Reminder>& reminders) const;
    std::string m_path;
};

}  // namespace host

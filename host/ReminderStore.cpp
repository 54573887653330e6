// Reminder file: read, filter, rewrite (atomically, through FileUtils).
#include "ReminderStore.h"

#include <cmath>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "TextLine.h"

namespace host {

// Rewrites the whole file, so a replaced reminder moves to the end.
void ReminderStore::add(int64_t now, double delaySeconds, const std::string& text, int id) const {
    std::vector<Reminder> kept;
    for (auto& r : list())
        if (r.id != id) kept.push_back(std::move(r));
    // NaN, infinite and negative delays become 0, which makes the reminder due at once. Fractions
    // are cut off below: now 1000 with a delay of 2.9 gives 1002.
    double delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0;
    kept.push_back({now + static_cast<int64_t>(delay), id, TextLine::flatten(text)});
    write(kept);
}

void ReminderStore::cancel(int id) const {
    std::vector<Reminder> kept;
    // For kAll nothing is read and `kept` stays empty, so the file is rewritten empty rather than
    // removed.
    if (id != kAll)
        for (auto& r : list())
            if (r.id != id) kept.push_back(std::move(r));
    write(kept);
}

std::vector<ReminderStore::Reminder> ReminderStore::list() const {
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(m_path)) return {};
    std::istringstream in(files.getStringFromFile(m_path));
    std::vector<Reminder> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Reminder r;
        // The tab must directly follow the id. For "1000\t7\tTea time" this reads 1000 and 7 and
        // takes the tab, leaving "Tea time" for getline; an empty text is accepted.
        if (!(fields >> r.due >> r.id) || fields.get() != '\t') continue;
        std::getline(fields, r.text);
        out.push_back(std::move(r));
    }
    return out;
}

// Each text must already be flattened, since a line break inside it would start another record.
void ReminderStore::write(const std::vector<Reminder>& reminders) const {
    std::string text;
    for (const auto& r : reminders)
        text += std::to_string(r.due) + "\t" + std::to_string(r.id) + "\t" + r.text + "\n";
    if (!engine::FileUtils::getInstance().writeStringToFile(text, m_path))
        engine::log("ReminderStore: cannot write %s", m_path.c_str());
}

}  // namespace host

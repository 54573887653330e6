#include "Tour.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "core/Touch.h"
#include "platform/Application.h"
#include "platform/Window.h"

namespace {

struct Group {
    int order;
    std::function<std::vector<TourEntry>()> make;
};

std::vector<Group>& groups() {
    static std::vector<Group> all;
    return all;
}

std::vector<TourEntry> allEntries() {
    std::vector<Group> sorted = groups();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
    std::vector<TourEntry> entries;
    for (const Group& g : sorted)
        for (TourEntry& e : g.make()) entries.push_back(std::move(e));
    return entries;
}

constexpr int kTitleFrames = 3600;

bool visibleInScene(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// First visible node of that name in the subtree (depth first, in child order).
engine::Node* findVisible(engine::Node* from, const std::string& name) {
    for (engine::Node* child : from->getChildren()) {
        if (child->getName() == name && visibleInScene(child)) return child;
        if (engine::Node* found = findVisible(child, name)) return found;
    }
    return nullptr;
}

// Runs the entries one step at a time from the Director's scheduler.
class TourRun {
public:
    TourRun(std::string folder, std::vector<TourEntry> entries)
        : m_folder(std::move(folder)), m_entries(std::move(entries)) {}

    void tick() {
        if (m_entry >= m_entries.size()) return finish();
        std::vector<TourStep>& steps = m_entries[m_entry].steps;
        if (m_step >= steps.size()) return takePicture();
        TourStep& step = steps[m_step];
        if (m_frames == 0 && step.begin) step.begin();
        if (step.done && !step.done(m_frames++)) return;
        if (step.end) step.end();
        ++m_step;
        m_frames = 0;
    }

private:
    void takePicture() {
        const std::string& name = m_entries[m_entry].picture;
        if (!name.empty()) {
            std::string path = m_folder + name + ".png";
            engine::Window* window = engine::Application::getInstance()->getWindow();
            if (window && window->saveScreenshot(path)) std::printf("tour: %s\n", path.c_str());
            else std::printf("tour: cannot write %s\n", path.c_str());
            std::fflush(stdout);
        }
        ++m_entry;
        m_step = 0;
        m_frames = 0;
    }
    void finish() {
        engine::Director* director = engine::Director::getInstance();
        director->getScheduler()->unscheduleUpdate(this);
        director->end();
    }

    std::string m_folder;
    std::vector<TourEntry> m_entries;
    size_t m_entry = 0, m_step = 0;
    int m_frames = 0;
};

}  // namespace

TourGroup::TourGroup(int order, std::function<std::vector<TourEntry>()> entries) {
    groups().push_back({order, std::move(entries)});
}

TourStep TourStep::wait(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    return {nullptr, [frames](int n) { return n >= frames; }, nullptr};
}

TourStep TourStep::waitFor(std::function<bool()> ready, double seconds) {
    int limit = static_cast<int>(seconds * 60);
    return {nullptr, [ready = std::move(ready), limit](int n) {
                if (ready()) return true;
                if (n < limit) return false;
                engine::log("tour: waited %d frames in vain; going on", limit);
                return true;
            },
            nullptr};
}

TourStep TourStep::tap(const std::string& path) {
    auto touch = std::make_shared<engine::Touch*>(nullptr);
    auto begin = [path, touch] {
        engine::Node* node = Tour::find(path);
        if (!node) {
            engine::log("tour: nothing to tap at \"%s\"", path.c_str());
            return;
        }
        engine::Size size = node->getContentSize();
        *touch = engine::Touch::create(900, node->convertToWorldSpace({size.width / 2, size.height / 2}));
        (*touch)->retain();
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Began, *touch);
    };
    auto end = [touch] {
        if (!*touch) return;
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Ended, *touch);
        (*touch)->release();
        *touch = nullptr;
    };
    return {begin, [](int n) { return n >= 1; }, end};
}

TourStep TourStep::type(const std::string& utf8) {
    auto begin = [utf8] {
        // One event holds fewer than 32 bytes: cut between characters.
        size_t at = 0;
        while (at < utf8.size()) {
            size_t end = std::min(utf8.size(), at + sizeof(SDL_TextInputEvent::text) - 1);
            while (end > at && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::memcpy(event.text.text, utf8.data() + at, end - at);
            SDL_PushEvent(&event);
            at = end;
        }
    };
    return {begin, [](int n) { return n >= 2; }, nullptr};
}

TourStep TourStep::run(std::function<void()> action) { return {std::move(action), nullptr, nullptr}; }

engine::Node* Tour::find(const std::string& path) {
    engine::Node* node = engine::Director::getInstance()->getRunningScene();
    std::istringstream names(path);
    std::string name;
    while (node && names >> name) node = findVisible(node, name);
    return node;
}

bool Tour::start(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::string dir = folder.back() == '/' ? folder : folder + "/";
    std::vector<TourEntry> entries = allEntries();
    // Every tour starts where a player does: at the title.
    entries.insert(entries.begin(), TourEntry{"", {TourStep::waitFor([] {
        return GameManager::sharedGameManager()->getScreenName() == "Title";
    }, kTitleFrames / 60.0)}});
    // One tour per run; it stays until the program ends.
    static std::unique_ptr<TourRun> s_run;
    s_run = std::make_unique<TourRun>(dir, std::move(entries));
    TourRun* run = s_run.get();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(run, 0, false, [run](float) { run->tick(); });
    return true;
}

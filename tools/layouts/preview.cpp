// Previewer for layouts: builds a scene headless from a small script and saves screenshots.
// Built as the CMake target layout_preview; tools/layouts/preview.sh builds and runs it, and
// tools/layouts/test_preview.sh is its CTest test (tools.layout-preview).
// Script lines (# starts a comment):
//   bg FILE                          background sprite at the centre
//   add ID FILE X Y SCALE            a layout under the scene, its own timeline bound
//   addto PARENT ID FILE X Y SCALE   the same under another node (ID paths: "girl/head")
//   node ID X Y                      an empty holder (a game object at scale 1)
//   frame ID N                       pause the node's timeline at frame N
//   play ID NAME once|loop           play a named animation
//   range ID A B once|loop           play a frame range
//   use ID FILE NAME once|loop       play an animation of another file's timeline on the node
//   aim ID ANGLE POWER               turn and draw the bow like the game does while aiming
//   texture ID PATH                  give a sprite another picture
//   restart ID                       restart a particle system
//   rotate ID DEG / visible ID 0|1   node rotation / visibility
//   advance N                        run N frames of 1/60 s
//   shot FILE                        save the frame as PNG
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/Window.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Previewer {
    Scene* scene = nullptr;
    std::map<std::string, Node*> nodes;
    std::map<std::string, ActionTimeline*> timelines;

    Node* find(const std::string& path) {
        std::stringstream ss(path);
        std::string part;
        std::getline(ss, part, '/');
        auto it = nodes.find(part);
        Node* n = it == nodes.end() ? nullptr : it->second;
        while (n && std::getline(ss, part, '/')) n = n->getChildByName(part);
        if (!n) std::cerr << "preview: no node " << path << "\n";
        return n;
    }

    void add(Node* parent, const std::string& id, const std::string& file, float x, float y, float scale) {
        Node* n = CSLoader::createNode(file);
        if (!parent || !n) return;
        n->setPosition(x, y);
        n->setScale(scale);
        parent->addChild(n);
        nodes[id] = n;
        if (ActionTimeline* t = CSLoader::createTimeline(file)) {
            n->runAction(t);
            timelines[id] = t;
        }
    }

    ActionTimeline* timelineOf(const std::string& id) {
        auto it = timelines.find(id);
        return it == timelines.end() ? nullptr : it->second;
    }

    void aim(const std::string& id, float angle, float power) {
        Node* c = find(id);
        if (!c) return;
        float flip = (angle > 90 || angle < -90) ? 180.f : 0.f;
        float a = flip ? 180 - angle : angle;
        Node* base = c->getChildByName("base");
        base->setRotationSkewY(flip);
        for (const char* name : {"head", "arrowset_01", "arrowset_02"}) base->getChildByName(name)->setRotation(-a);
        Node* nock = base->getChildByName("arrowset_01")->getChildByName("arrowset_01_2");
        nock->getChildByName("arrow_anim")->setPosition(-power * 0.2f, 0);
        nock->getChildByName("righthand")->setPosition(-power * 0.2f, 0);
        nock->getChildByName("string")->setScaleX(1 + power / 380 * 1.2f);
    }

    void run(std::istream& in, Window& window) {
        std::string line;
        while (std::getline(in, line)) {
            std::stringstream ss(line);
            std::string cmd;
            ss >> cmd;
            if (cmd.empty() || cmd[0] == '#') continue;
            step(cmd, ss, window);
        }
    }

    void step(const std::string& cmd, std::stringstream& ss, Window& window) {
        std::string id, a, b, mode;
        float x = 0, y = 0, s = 1;
        if (cmd == "bg") {
            ss >> a;
            Sprite* bg = Sprite::create(a);
            if (bg) bg->setPosition(480, 852), scene->addChild(bg, -10);
        } else if (cmd == "add") {
            ss >> id >> a >> x >> y >> s;
            add(scene, id, a, x, y, s);
        } else if (cmd == "node") {
            ss >> id >> x >> y;
            Node* n = Node::create();
            n->setPosition(x, y);
            scene->addChild(n);
            nodes[id] = n;
        } else if (cmd == "addto") {
            std::string parent;
            ss >> parent >> id >> a >> x >> y >> s;
            add(find(parent), id, a, x, y, s);
        } else if (cmd == "frame") {
            int f = 0;
            ss >> id >> f;
            if (auto* t = timelineOf(id)) t->gotoFrameAndPause(f);
        } else if (cmd == "play") {
            ss >> id >> a >> mode;
            if (auto* t = timelineOf(id)) t->play(a, mode == "loop");
        } else if (cmd == "range") {
            int from = 0, to = 0;
            ss >> id >> from >> to >> mode;
            if (auto* t = timelineOf(id)) t->gotoFrameAndPlay(from, to, mode == "loop");
        } else if (cmd == "use") {
            ss >> id >> a >> b >> mode;
            Node* n = find(id);
            ActionTimeline* t = CSLoader::createTimeline(a);
            if (n && t) n->runAction(t), t->play(b, mode == "loop"), timelines[id] = t;
        } else if (cmd == "aim") {
            float angle = 0, power = 0;
            ss >> id >> angle >> power;
            aim(id, angle, power);
        } else if (cmd == "texture") {
            ss >> id >> a;
            if (auto* sp = dynamic_cast<Sprite*>(find(id))) sp->setTexture(a);
        } else if (cmd == "restart") {
            ss >> id;
            if (auto* p = dynamic_cast<ParticleSystem*>(find(id))) p->resetSystem();
        } else if (cmd == "rotate") {
            ss >> id >> x;
            if (Node* n = find(id)) n->setRotation(x);
        } else if (cmd == "visible") {
            int v = 1;
            ss >> id >> v;
            if (Node* n = find(id)) n->setVisible(v != 0);
        } else if (cmd == "advance") {
            int n = 0;
            ss >> n;
            for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
        } else if (cmd == "shot") {
            ss >> a;
            Director::getInstance()->mainLoop(0);
            if (!window.saveScreenshot(a)) std::cerr << "preview: could not save " << a << "\n";
        } else {
            std::cerr << "preview: unknown command " << cmd << "\n";
        }
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: preview SCRIPT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::unique_ptr<Window> window = Window::create(true, "preview");
    if (!window || !in) return 1;
    Director* d = Director::getInstance();
    d->setAnimationInterval(kFrame);
    d->setDesignResolutionSize(960, 1704, ResolutionPolicy::ShowAll);
    d->setFrameSize(960, 1704);
    Renderer renderer(window->getSDLRenderer());
    d->setRenderer(&renderer);
    Previewer p;
    p.scene = Scene::create();
    d->runWithScene(p.scene);
    d->mainLoop(kFrame);
    p.run(in, *window);
    // Torn down as Application::run does: the picture caches live for the process and would
    // otherwise die with their frames and textures still held.
    d->reset();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    d->setRenderer(nullptr);
    return 0;
}

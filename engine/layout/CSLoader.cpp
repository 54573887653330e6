/*
 * Turns layout files into node trees and timelines. load() parses a file and caches the shared
 * result; build() then walks its node descriptions, makes each node through the builder registered
 * for its kind, sets the common properties and attaches the children. A node of kind "layout"
 * brings in another file by going back through load() and build(). A node that cannot be built is
 * replaced by a plain one, so a bad entry does not cost the rest of the tree.
 */
#include "layout/CSLoader.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Node.h"
#include "layout/ActionTimeline.h"
#include "layout/LayoutKinds.h"

namespace engine {
namespace {
// Ends the recursion of a layout that includes itself, directly or through others. The outer file
// is level 0, so levels 0 to 16 are built and the next inclusion becomes a plain node.
constexpr int kMaxNesting = 16;

ActionTimeline* timelineFrom(const LayoutTimelineDesc& desc) {
    ActionTimeline* t = ActionTimeline::create();
    t->setDuration(desc.duration);
    for (const auto& a : desc.animations) t->addAnimationInfo(a);
    for (const auto& tr : desc.tracks) t->addTrack(tr);
    return t;
}
}  // namespace

CSLoader& CSLoader::getInstance() {
    static CSLoader instance;
    return instance;
}

CSLoader::CSLoader() { registerLayoutKinds(*this); }

// Registering a kind again replaces its builder. "layout" is handled before this map is consulted,
// so a builder under that name is not used.
void CSLoader::registerKind(const std::string& kind, KindBuilder builder) { m_kinds[kind] = std::move(builder); }

std::shared_ptr<const LayoutDocument> CSLoader::load(const std::string& filename) {
    if (auto it = m_cache.find(filename); it != m_cache.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    if (full.empty()) {
        log("layout %s: file not found", filename.c_str());
        return nullptr;
    }
    // Counted before the parse, so a malformed file adds one at every attempt: failures are not
    // cached and are read again next time.
    ++m_parses;
    std::string error;
    auto doc = parseLayoutDocument(FileUtils::getInstance().getStringFromFile(full), error);
    if (!doc) {
        log("layout %s: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    auto shared = std::make_shared<const LayoutDocument>(std::move(*doc));
    m_cache[filename] = shared;
    return shared;
}

Node* CSLoader::createNode(const std::string& filename) {
    CSLoader& loader = getInstance();
    // The shared pointer keeps the document alive during the build, even if a builder empties the
    // cache.
    auto doc = loader.load(filename);
    return doc ? loader.build(doc->root, filename, 0) : nullptr;
}

ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    auto doc = getInstance().load(filename);
    if (!doc) return nullptr;
    if (!doc->timeline) {
        log("layout %s: has no timeline", filename.c_str());
        return nullptr;
    }
    return timelineFrom(*doc->timeline);
}

Node* CSLoader::build(const LayoutNodeDesc& desc, const std::string& file, int nesting) {
    Node* node = buildKind(desc, file, nesting);
    if (!node) return nullptr;
    // For a nested layout this comes after the inner root got its own properties, so values given
    // on the including node win and those left out keep the inner ones.
    applyCommon(node, desc);
    for (const auto& child : desc.children) {
        Node* c = build(child, file, nesting);
        // The child's own properties are already applied by the recursive call, so its z-order is
        // final when read here.
        if (c) node->addChild(c, c->getLocalZOrder());
    }
    return node;
}

Node* CSLoader::buildKind(const LayoutNodeDesc& desc, const std::string& file, int nesting) {
    if (desc.kind == "layout") return buildNested(desc, file, nesting);
    auto it = m_kinds.find(desc.kind);
    if (it == m_kinds.end()) {
        log("layout %s: node \"%s\" has unknown kind \"%s\"; built as a plain node", file.c_str(), desc.name.c_str(),
            desc.kind.c_str());
        return Node::create();
    }
    Node* node = it->second(desc);
    if (!node) {
        log("layout %s: node \"%s\" (%s) could not be built; built as a plain node", file.c_str(), desc.name.c_str(),
            desc.kind.c_str());
        return Node::create();
    }
    return node;
}

Node* CSLoader::buildNested(const LayoutNodeDesc& desc, const std::string& file, int nesting) {
    auto fileIt = desc.strings.find("file");
    if (fileIt == desc.strings.end() || nesting >= kMaxNesting) {
        log("layout %s: nested layout \"%s\" has no file or nests too deeply", file.c_str(), desc.name.c_str());
        return Node::create();
    }
    auto doc = load(fileIt->second);
    // Only including a file raises the nesting level; ordinary children keep it.
    Node* node = doc ? build(doc->root, fileIt->second, nesting + 1) : nullptr;
    if (!node) return Node::create();
    // A nested layout may start its own animation on its own node.
    auto play = desc.strings.find("play");
    if (doc->timeline && play != desc.strings.end()) {
        ActionTimeline* t = timelineFrom(*doc->timeline);
        // Run before play(), which applies the start frame at once and needs the target for it.
        node->runAction(t);
        auto loop = desc.flags.find("loop");
        t->play(play->second, loop != desc.flags.end() && loop->second);
    }
    return node;
}

void CSLoader::applyCommon(Node* node, const LayoutNodeDesc& d) {
    // Only values present in the file are set, so whatever the builder chose, such as a size,
    // survives when the layout does not mention it.
    if (!d.name.empty()) node->setName(d.name);
    if (d.tag) node->setTag(*d.tag);
    if (d.size) node->setContentSize(*d.size);
    if (d.anchor) node->setAnchorPoint(*d.anchor);
    if (d.position) node->setPosition(*d.position);
    if (d.scale) node->setScale(d.scale->x, d.scale->y);
    if (d.rotation) node->setRotation(*d.rotation);
    if (d.skew) {
        node->setRotationSkewX(d.skew->x);
        node->setRotationSkewY(d.skew->y);
    }
    if (d.opacity) node->setOpacity(static_cast<uint8_t>(*d.opacity));
    if (d.cascadeOpacity) node->setCascadeOpacityEnabled(*d.cascadeOpacity);
    if (d.color) node->setColor(*d.color);
    if (d.cascadeColor) node->setCascadeColorEnabled(*d.cascadeColor);
    if (d.visible) node->setVisible(*d.visible);
    if (d.z) node->setLocalZOrder(*d.z);
    applyWidgetFlags(node, d);
}

}  // namespace engine

// Builds node trees and timelines from layout files (".csb" under res/). Parsed files are cached,
// so building the same layout again costs no parsing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "layout/LayoutDocument.h"

namespace engine {

class Node;
class ActionTimeline;

class CSLoader {
public:
    static CSLoader& getInstance();

    /// The node tree of a layout; null (and one log line) when the file is missing or malformed.
    static Node* createNode(const std::string& filename);
    /// A fresh timeline of a layout (run it on a node built from the same file); null when the
    /// file is missing, malformed or has no timeline.
    static ActionTimeline* createTimeline(const std::string& filename);

    /// Builds one node of a kind; the common properties are applied afterwards by the loader.
    using KindBuilder = std::function<Node*(const LayoutNodeDesc&)>;
    void registerKind(const std::string& kind, KindBuilder builder);

    /// Forgets every parsed file (a rewritten layout is read again).
    void purgeCache() { m_cache.clear(); }
    /// How many times a file was parsed (tests check the cache with it).
    int parseCount() const { return m_parses; }

private:
    CSLoader();
    std::shared_ptr<const LayoutDocument> load(const std::string& filename);
    Node* build(const LayoutNodeDesc& desc, const std::string& file, int nesting);
    Node* buildKind(const LayoutNodeDesc& desc, const std::string& file, int nesting);
    Node* buildNested(const LayoutNodeDesc& desc, const std::string& file, int nesting);
    void applyCommon(Node* node, const LayoutNodeDesc& desc);

    std::map<std::string, std::shared_ptr<const LayoutDocument>> m_cache;
    std::map<std::string, KindBuilder> m_kinds;
    int m_parses = 0;
};

}  // namespace engine

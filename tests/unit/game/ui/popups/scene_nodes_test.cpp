// SceneNodes: the one lookup of a node by path that every screen, popup and the stage use.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"
#include "ui/SceneNodes.h"

using engine::Node;
using testsupport::Harness;

namespace {

// root ── panel ── row ── label (a Text)
//    │                └── icon
//    └── header ── title
class SceneNodesTest : public ::testing::Test {
public:
    void SetUp() override {
        m_root = named(Node::create(), "root", nullptr);
        m_panel = named(Node::create(), "panel", m_root);
        m_row = named(Node::create(), "row", m_panel);
        m_label = named(engine::ui::Text::create(), "label", m_row);
        m_icon = named(Node::create(), "icon", m_row);
        m_header = named(Node::create(), "header", m_root);
        m_title = named(Node::create(), "title", m_header);
    }

    static Node* named(Node* node, const char* name, Node* parent) {
        node->setName(name);
        if (parent) parent->addChild(node);
        return node;
    }

    Harness m_harness;
    Node *m_root = nullptr, *m_panel = nullptr, *m_row = nullptr, *m_label = nullptr, *m_icon = nullptr;
    Node *m_header = nullptr, *m_title = nullptr;
};

TEST_F(SceneNodesTest, PathsOfDirectChildrenSearchesAndMisses) {
    struct Case {
        const char* path;
        Node* SceneNodesTest::*expected;  // null member: nothing found
    };
    const Case cases[] = {
        {"panel", &SceneNodesTest::m_panel},
        {"panel/row/icon", &SceneNodesTest::m_icon},
        {"header/title", &SceneNodesTest::m_title},
        {"//icon", &SceneNodesTest::m_icon},
        {"//row/label", &SceneNodesTest::m_label},
        {"panel//label", &SceneNodesTest::m_label},
        {"row", nullptr},             // not a direct child of root
        {"panel/icon", nullptr},      // a grandchild, not a child of panel
        {"header//label", nullptr},   // the search stays below header
        {"//row/title", nullptr},
        {"panel/missing/icon", nullptr},
        {"", nullptr},
        {"panel/", nullptr},
        {"//", nullptr},
    };
    for (const Case& c : cases) {
        Node* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ(SceneNodes::childAt(m_root, c.path), expected) << c.path;
    }
    EXPECT_EQ(SceneNodes::childAt(nullptr, "panel"), nullptr);
}

TEST_F(SceneNodesTest, SettersActOnTheNodeFoundAndIgnoreMissingOnes) {
    SceneNodes::setText(m_root, "//row/label", "12");
    EXPECT_EQ(static_cast<engine::ui::Text*>(m_label)->getString(), "12");
    SceneNodes::setText(m_root, "panel/row/icon", "not a label");
    SceneNodes::setVisibleAt(m_root, "header//title", false);
    EXPECT_FALSE(m_title->isVisible());
    SceneNodes::setVisibleAt(m_root, "header/gone", false);
    m_icon->retain();  // kept to see it was taken out
    SceneNodes::removeAt(m_root, "panel/row/icon");
    EXPECT_EQ(m_icon->getParent(), nullptr);
    m_icon->release();
    EXPECT_EQ(SceneNodes::childAt(m_root, "//icon"), nullptr);
    SceneNodes::removeAt(m_root, "panel/row/icon");
    EXPECT_EQ(m_row->getChildren().size(), 1u);
}

}  // namespace

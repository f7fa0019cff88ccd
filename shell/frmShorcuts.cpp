/*
 * Builds the navigation pane: a caption bar with a close button, a one-column tree of view and
 * filter nodes, and a grip on its right edge. Each node carries a key in kKeyRole. NodeKeyView and
 * NodeKeyFilter turn that key into the pair ViewChosen reports when a node is clicked or becomes
 * current. FuerzaNodeClick goes the other way: it finds the node for NodeKey(view, filter) and
 * selects it with the tree's signals blocked. The pane never resizes itself; the grip reports a
 * width through WidthDragged and FittingWidth returns one.
 */
#include "frmShorcuts.h"

#include "NavigationKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Roles for node data beside the display text: the node key, and a tag set only on the top product
// node.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

struct NodeDefinition {
    const char* key;
    const char* text;
};

// The view nodes under "Vantora" and their filter nodes, in tree order.
struct ViewNodes {
    NodeDefinition view;
    std::vector<NodeDefinition> filters;
};

// Built once, on the first call. The table's order is the order in which the nodes appear under
// the product node.
const std::vector<ViewNodes>& viewNodes()
{
    static const std::vector<ViewNodes> nodes = {
        {{"K00.00", "Charges"}, {{"K00.04", "Ready"}, {"K00.05", "Posted"}, {"K00.13", "Archived"}}},
        {{"K01.00", "Patients"},
         {{"K01.02", "Admitted"}, {"K01.03", "Not Admitted"}, {"K01.01", "Incomplete"},
          {"K01.15", "Duplicated DOB"}, {"K01.16", "Duplicated Names"}, {"K01.17", "Duplicated Names+DOB"},
          {"K01.18", "Duplicated Accounts"}}},
        {{"K02.00", "Doctors"}, {{"K02.01", "Incomplete"}}},
        {{"K03.00", "Facilities"}, {{"K03.01", "Incomplete"}}},
        {{"K04.00", "Diagnosis"}, {{"K04.01", "Incomplete"}}},
        {{"K05.00", "Procedures"}, {{"K05.01", "Incomplete"}}},
        {{"K06.00", "Insurances"}, {{"K06.01", "Incomplete"}}},
        {{"K07.00", "E & M Concepts"},
         {{"K07.06", "Hospitals"}, {"K07.07", "Board & Care"}, {"K07.08", "Extended Care Facilities"},
          {"K07.09", "Home"}, {"K07.14", "Office"}, {"K07.01", "Incomplete"}}},
        {{"K08.00", "History Items"}, {{"K08.10", "Allergies"}, {"K08.11", "Past Medical"}, {"K08.12", "Past Surgical"}}},
        {{"K09.00", "Diagnosis Groups"}, {}},
    };
    return nodes;
}

QTreeWidgetItem* makeNode(const NodeDefinition& definition, const QIcon& icon)
{
    auto* node = new QTreeWidgetItem(QStringList{definition.text});
    node->setData(0, kKeyRole, QString(definition.key));
    node->setIcon(0, icon);
    return node;
}

// The right edge of the pane, dragged to make the pane wider or narrower.
class PaneGrip : public QWidget {
public:
    // The fixed width is the style's splitter width plus two pixels.
    explicit PaneGrip(frmShorcuts& pane) : QWidget(&pane), pane_(pane)
    {
        setObjectName("PaneGrip");
        setCursor(Qt::SplitHCursor);
        setFixedWidth(style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this) + 2);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Remembers where inside the grip the press landed, so the dragged edge keeps that offset;
        // -1 means no drag is under way.
        if (event->button() == Qt::LeftButton)
            grabbedAt_ = event->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (grabbedAt_ < 0)
            return;
        // The pane's new right edge in pane coordinates: the cursor mapped into the pane, plus the
        // part of the grip to the right of the grab point. Example: grabbed at x 2 of a 7-pixel
        // grip with the cursor at pane x 200 gives 200 + 7 - 2 = 205.
        const int edge = mapTo(&pane_, event->position().toPoint()).x() + width() - grabbedAt_;
        emit pane_.WidthDragged(edge);
    }
    // A release of any button ends the drag.
    void mouseReleaseEvent(QMouseEvent*) override { grabbedAt_ = -1; }

private:
    frmShorcuts& pane_;
    int grabbedAt_ = -1;
};

// A node reached with the arrow keys is shown at once, and the keyboard stays in the tree so
// that the clerk can walk on; a click gives it to the view shown.
class NavigationTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base handler moves the current node, which fires currentItemChanged, and a view
        // opened from there can take the keyboard. setFocus takes it back while the tree is
        // visible.
        QTreeWidget::keyPressEvent(event);
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    }
};

int nodeDepth(const QTreeWidgetItem& node)
{
    // Counts ancestors: a top-level node is 0, a view node 1 and its filter nodes 2.
    int depth = 0;
    for (const QTreeWidgetItem* parent = node.parent(); parent; parent = parent->parent())
        ++depth;
    return depth;
}

}  // namespace

frmShorcuts::frmShorcuts(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmShorcuts");
    setWindowTitle("Shortcuts");

    auto* captionBar = new QWidget(this);
    captionBar->setObjectName("CaptionBar");
    captionBar->setAutoFillBackground(true);
    captionBar->setBackgroundRole(QPalette::Mid);
    auto* caption = new QLabel(windowTitle(), captionBar);
    caption->setObjectName("lblCaption");
    auto* closeButton = new QToolButton(captionBar);
    closeButton->setObjectName("btnClose");
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip("Close");
    // The pane never closes itself; the click is only passed on as CloseRequested.
    connect(closeButton, &QToolButton::clicked, this, &frmShorcuts::CloseRequested);
    auto* captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(4, 1, 1, 1);
    captionLayout->addWidget(caption, 1);
    captionLayout->addWidget(closeButton);

    tree_ = new NavigationTree(this);
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->header()->setStretchLastSection(true);
    // A click on the node that is already current still emits ViewChosen, because
    // currentItemChanged does not fire for it.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeClicked(node); });
    // The arrow keys move the highlight, and the highlighted node is the view shown.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { nodeClicked(node); });

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(captionBar);
    content->addWidget(tree_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(new PaneGrip(*this));

    buildTree();
}

void frmShorcuts::buildTree()
{
    const QIcon earth = style()->standardIcon(QStyle::SP_DriveNetIcon);
    const QIcon paper = style()->standardIcon(QStyle::SP_FileIcon);

    // The product node is the first top-level node. Its children come from viewNodes, with each
    // view node followed by its own filter nodes.
    QTreeWidgetItem* product = makeNode({"K10.00", "Vantora"}, earth);
    product->setData(0, kTagRole, QString("Vantora"));
    tree_->addTopLevelItem(product);
    for (const ViewNodes& view : viewNodes()) {
        QTreeWidgetItem* viewNode = makeNode(view.view, paper);
        product->addChild(viewNode);
        for (const NodeDefinition& filter : view.filters)
            viewNode->addChild(makeNode(filter, paper));
    }
    QTreeWidgetItem* web = makeNode({"K12.00", "Kelmion on the Web"}, earth);
    tree_->addTopLevelItem(web);
    // Both top nodes start expanded, so the view nodes are visible, while the filter nodes stay
    // folded under their views.
    product->setExpanded(true);
    web->setExpanded(true);
}

QString frmShorcuts::NodeKeyOf(const QTreeWidgetItem& node)
{
    return node.data(0, kKeyRole).toString();
}

QTreeWidgetItem* frmShorcuts::FindNode(const QString& key) const
{
    // Walks every node in tree order. The first node whose key matches is returned, and null when
    // none matches.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (NodeKeyOf(**it) == key)
            return *it;
    }
    return nullptr;
}

bool frmShorcuts::FuerzaNodeClick(qint16 view, qint16 filter)
{
    // Answers false when no node has the pair's key; then nothing is selected and ViewChosen is
    // not emitted.
    QTreeWidgetItem* node = FindNode(NodeKey(view, filter));
    if (!node)
        return false;
    {
        const QSignalBlocker quiet(tree_);  // the view is asked for once, below
        tree_->setCurrentItem(node);
    }
    emit ViewChosen(view, filter);
    return true;
}

void frmShorcuts::nodeClicked(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = NodeKeyOf(*node);
    emit ViewChosen(NodeKeyView(key), NodeKeyFilter(key));
}

int frmShorcuts::FittingWidth() const
{
    const QFontMetrics metrics = tree_->fontMetrics();
    // Uses the tree's own icon size when one is set, else the style's small icon size.
    const int icon = tree_->iconSize().isValid() ? tree_->iconSize().width()
                                                 : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree_);
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QTreeWidgetItem& node = **it;
        // The indent is depth + 1 indentation steps. Example: a filter node at depth 2 with an
        // indentation of 20 starts its text at 60 + icon.
        const int indent = (nodeDepth(node) + 1) * tree_->indentation();
        widest = std::max(widest, indent + metrics.horizontalAdvance(node.text(0)));
    }
    // Item margins on both sides of the icon and the text, the tree's frame and its scroll bar.
    const int margins = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 8;
    // Adds the grip's width, found by its object name, so the result covers the whole pane and not
    // only the tree.
    return widest + icon + margins + 2 * tree_->frameWidth() + tree_->verticalScrollBar()->sizeHint().width() +
           findChild<QWidget*>("PaneGrip")->width();
}

/*
 * Switches the main window between views. CambiaAVista records the requested view and filter pair.
 * openView then re-checks the Go To and Current View items, shows only the commands the view's
 * ViewDefinition lists, and swaps the visible child form. Each child form is created once per form
 * name under the client area, kept in childForms_, and only hidden when another view takes over.
 * goTo and chooseFilter go through the pane's FuerzaNodeClick, which selects the tree node and
 * emits ViewChosen, rather than opening the view directly.
 */
#include "frmMain.h"

#include "ChildForm.h"
#include "FormRegistry.h"
#include "ListView.h"
#include "ViewTable.h"
#include "frmShorcuts.h"

void frmMain::CambiaAVista(qint16 view, qint16 filter)
{
    // The same pair again reopens nothing; the child is only repainted.
    if (view == VistaActual && filter == FiltroActual) {
        if (activeChild_)
            activeChild_->update();
        return;
    }
    VistaActual = view;
    FiltroActual = filter;
    openView();
}

void frmMain::ActivaFiltro(qint16 index)
{
    for (QAction* item : std::as_const(filterItems_))
        item->setChecked(false);
    if (QAction* item = CurrentViewItem(index))
        item->setChecked(true);
}

void frmMain::checkGoToItem(qint16 view)
{
    for (QAction* item : std::as_const(goToItems_))
        item->setChecked(false);
    if (QAction* item = GoToItem(view))
        item->setChecked(true);
}

void frmMain::showCommandsOf(qint16 view)
{
    const ViewDefinition& definition = ViewDefinitionFor(view);

    // Resets before showing: the three action items, every toolbar button after the first and
    // every filter item after the first are hidden. The view's own lists then make theirs visible
    // again.
    for (const char* name : {"mnuActionsPost", "mnuActionsAdmit", "mnuActionsDischarge"})
        findChild<QAction*>(name)->setVisible(false);
    const QList<QAction*> toolbarActions = toolbar_->actions();
    for (int index = 1; index < toolbarActions.size(); ++index)
        toolbarActions[index]->setVisible(false);
    ToolbarButton("Imprimir")->setVisible(true);

    // "All" always stays; the view's own filters follow.
    for (int filter = 1; filter < filterItems_.size(); ++filter)
        filterItems_[filter]->setVisible(false);
    for (int filter : definition.filterItems)
        filterItems_[filter]->setVisible(true);
    for (const QString& key : definition.toolbarButtons)
        ToolbarButton(key)->setVisible(true);
    for (const QString& name : definition.actionItems)
        findChild<QAction*>(name)->setVisible(true);
}

QWidget* frmMain::childForm(const QString& formName)
{
    if (QWidget* existing = childForms_.value(formName))
        return existing;
    QWidget* created = CreateForm(formName, clientArea_);
    if (created) {
        created->hide();
        childForms_.insert(formName, created);
    }
    return created;
}

void frmMain::openView()
{
    checkGoToItem(VistaActual);
    // For views 9 and above, the Current View menu is hidden and its check marks are left as they
    // were.
    if (VistaActual >= 9) {
        currentViewMenu_->menuAction()->setVisible(false);
    } else {
        ActivaFiltro(FiltroActual);
        currentViewMenu_->menuAction()->setVisible(true);
    }
    showCommandsOf(VistaActual);

    // The old child stops reaching this window's eventFilter before the new child is hooked up, so
    // only the child shown is watched.
    if (activeChild_) {
        activeChild_->hide();
        activeChild_->removeEventFilter(this);
    }
    const ViewDefinition& definition = ViewDefinitionFor(VistaActual);
    activeChild_ = childForm(definition.formName);
    showChildCaption();
    if (!activeChild_)
        return;  // that view's form is not part of this program (yet)
    activeChild_->installEventFilter(this);
    if (definition.formName == "frmBrowser")
        activeChild_->setProperty("StartAddress", StartAddressFor(VistaActual));
    // The child is placed beside the pane only while the pane is visible. It is then refreshed
    // before it is shown, so it appears with current data.
    placeChild(!shortcuts_->isHidden());
    CallChildOperation(activeChild_, "Refresca");
    activeChild_->show();
    giveKeyboardToChild();
}

void frmMain::giveKeyboardToChild()
{
    // Hiding the previous child leaves the keyboard with it when nothing else can take it,
    // so Delete and Enter would act on a list the clerk no longer sees.
    auto* list = activeChild_->findChild<ListView*>("ListView1", Qt::FindDirectChildrenOnly);
    if (list)
        list->setFocus(Qt::OtherFocusReason);
    else
        activeChild_->setFocus(Qt::OtherFocusReason);
}

void frmMain::goTo(int view)
{
    if (view != VistaActual) {
        // A new view always starts on filter 0. Choosing the view already shown changes nothing.
        FiltroActual = 0;
        shortcuts_->FuerzaNodeClick(qint16(view), 0);
    }
}

void frmMain::chooseFilter(int filter)
{
    if (filter != FiltroActual)
        shortcuts_->FuerzaNodeClick(VistaActual, qint16(filter));
}

#include "help/authoring/HelpAuthoring.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Sees every key released in the program and hands those meant for the help window's focused
// control to the editor, once each: a key event travels on to the parents of that control too.
class AuthoringKeyFilter : public QObject {
public:
    AuthoringKeyFilter(HelpAuthoring &authoring, THelpForm &form)
        : QObject(&authoring), m_authoring(authoring), m_form(form)
    {
        qApp->installEventFilter(this);
    }
    ~AuthoringKeyFilter() override { qApp->removeEventFilter(this); }
    AuthoringKeyFilter(const AuthoringKeyFilter &) = delete;
    AuthoringKeyFilter &operator=(const AuthoringKeyFilter &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            QWidget *focus = m_form.focusWidget();
            // A key held down repeats its press; it is released once.
            if (!key->isAutoRepeat() && watched == (focus ? focus : static_cast<QWidget *>(&m_form)))
                m_authoring.FormKeyUp(focus, key->key());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HelpAuthoring &m_authoring;
    THelpForm &m_form;
};

} // namespace

void HelpAuthoring::installKeyHandling()
{
    new AuthoringKeyFilter(*this, m_form);
}

void HelpAuthoring::FormKeyUp(QWidget *focus, int key)
{
    if (!m_mode || m_form.pageControl()->currentWidget() != m_form.editPage())
        return;
    // The ID and condition fields take no typing without a topic; each key released there says why.
    if ((focus == IDEdit || focus == ConditionEdit) && static_cast<QLineEdit *>(focus)->isReadOnly()) {
        HelpError = 25;
        ShowHelpErrorOnce();
    }
    if (key == Qt::Key_Insert)
        NewBtnClick();
    else if (key == Qt::Key_Delete && focus == TopicTreeView)
        DeleteBtnClick();
}

#include "help/window/HelpAuthoring.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Sees every key of the program and hands the releases meant for the help window's focused control
// to the editor, once each: a key event travels on to the parents of that control too. A release
// counts only when its key went down in the window: the key that closed a message box is let go
// over the window afterwards, and must not bring the box back.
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
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<const QKeyEvent *>(event);
        QWidget *focus = m_form.focusWidget();
        // A key held down repeats its press; it is released once.
        if (key->isAutoRepeat() || watched != (focus ? focus : static_cast<QWidget *>(&m_form)))
            return QObject::eventFilter(watched, event);
        if (type == QEvent::KeyPress)
            m_down.insert(key->key());
        else if (m_down.remove(key->key()))
            m_authoring.FormKeyUp(focus, key->key());
        return QObject::eventFilter(watched, event);
    }

private:
    HelpAuthoring &m_authoring;
    THelpForm &m_form;
    QSet<int> m_down; // keys gone down in the window and not yet released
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

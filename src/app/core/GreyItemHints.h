#pragma once

#include <QObject>

class QMenu;

// A grey menu item that carries a status tip says why it is grey: pointing at it shows the tip
// beside the pointer (and on the frame's status line when it has one). Qt's menus show tips only for items that can
// be chosen, which leaves a user in front of a grey item with nothing to go on.
class GreyItemHints : public QObject {
    Q_OBJECT
public:
    // Watches `menu` (owned by it) for pointing at its grey items.
    static void Attach(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

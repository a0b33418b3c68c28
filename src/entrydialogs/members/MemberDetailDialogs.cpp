/*
 * Connects each member dialog kind with the class that serves it. Registration hands the
 * dispatcher one function per kind; when called, that function builds its dialog on the stack,
 * initialises it from the document and the request, runs it modally and reports whether the user
 * accepted. There are three function templates because the dialogs' Init methods take different
 * arguments.
 */
#include "entrydialogs/members/MemberDetailDialogs.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/members/AttributeDetailDialogs.h"
#include "entrydialogs/members/CSharpDetailDialogs.h"
#include "entrydialogs/members/OperationDetailDialogs.h"
#include "entrydialogs/members/PhpXojoDetailDialogs.h"
#include "entrydialogs/members/TPropEventDtlDlg.h"

#include <QApplication>

namespace {

// An open modal window comes first, so a detail dialog opened from another dialog belongs to that
// one and not to a window behind it. With no active window the result is null, and the Qt dialog
// then simply has no parent.
QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

template <class Dialog>
DetailDialogResult showMember(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    Dialog dialog(owner());
    dialog.Init(dictionary, request.EntryID);
    return {dialog.exec() == QDialog::Accepted, {}};
}

template <class Dialog>
DetailDialogResult showOperation(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    Dialog dialog(owner());
    // The destructor flag goes before the constructor flag, as Init declares them. Both are bool,
    // so swapping them would still compile.
    dialog.Init(dictionary, request.EntryName, request.Destructor, request.Constructor, request.EntryID);
    return {dialog.exec() == QDialog::Accepted, {}};
}

// The PHP and Xojo operation dialogs take the operation's name besides its entry.
template <class Dialog>
DetailDialogResult showNamedOperation(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    Dialog dialog(owner());
    dialog.Init(dictionary, request.EntryName, request.EntryID);
    return {dialog.exec() == QDialog::Accepted, {}};
}

} // namespace

// The template must fit the Init of the class: the PHP and Xojo operations take a name but no
// constructor or destructor flags, hence showNamedOperation.
void RegisterMemberDetailDialogs()
{
    RegisterDetailDialog(DetailDialog::CPlusAttribute, showMember<TCPlusAttrIntf>);
    RegisterDetailDialog(DetailDialog::StdAttribute, showMember<TStdAttrIntf>);
    RegisterDetailDialog(DetailDialog::SQLAttribute, showMember<TSQLAttrIntf>);
    RegisterDetailDialog(DetailDialog::JavaAttribute, showMember<TJavaAttrIntf>);
    RegisterDetailDialog(DetailDialog::CPlusOperation, showOperation<TCPlusOperIntfDlog>);
    RegisterDetailDialog(DetailDialog::StdOperation, showOperation<TStdOperIntfDlog>);
    RegisterDetailDialog(DetailDialog::JavaOperation, showOperation<TJavaOperIntfDlog>);
    RegisterDetailDialog(DetailDialog::PropertyEvent, showMember<TPropEventDtlDlg>);
    RegisterDetailDialog(DetailDialog::CSharpAttribute, showMember<TCSharpAttrIntf>);
    RegisterDetailDialog(DetailDialog::CSharpOperation, showOperation<TCSharpOperIntfDlog>);
    RegisterDetailDialog(DetailDialog::CSharpProperty, showMember<TCSharpPropertyIntf>);
    RegisterDetailDialog(DetailDialog::CSharpEvent, showMember<TCSharpEventIntf>);
    RegisterDetailDialog(DetailDialog::PhpAttribute, showMember<TPhpAttrIntf>);
    RegisterDetailDialog(DetailDialog::PhpOperation, showNamedOperation<TPhpOperIntfDlog>);
    RegisterDetailDialog(DetailDialog::REALbasicAttribute, showMember<TREALbasicAttrIntf>);
    RegisterDetailDialog(DetailDialog::REALbasicOperation, showNamedOperation<TREALbasicOperIntfDlog>);
}

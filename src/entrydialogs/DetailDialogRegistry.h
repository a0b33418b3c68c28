#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <functional>
#include <string>

class TDataDoc;

// The one answer to the dictionary's ShowDetailDialog slot: each kind of detail dialog registers
// the function that shows it (one per kind: a second registration is refused and recorded; a test
// stands in through a ServiceReplacement), and a kind that nothing has registered tells the user
// that its dialog is not available instead of doing nothing.
using DetailDialogFunction = std::function<DetailDialogResult(TDataDoc &, const DetailDialogRequest &)>;

void RegisterDetailDialog(DetailDialog dialog, DetailDialogFunction show);
void UnregisterDetailDialog(DetailDialog dialog);
bool DetailDialogRegistered(DetailDialog dialog);

// Shows the dialog the request names, or reports it as not available (then nothing is accepted).
DetailDialogResult ShowRegisteredDetailDialog(TDataDoc &dictionary, const DetailDialogRequest &request);

// The words the "not available" message uses for a dialog kind ("The Trigger Details dialog").
std::string DetailDialogTitle(DetailDialog dialog);

// Registers the dispatcher in the dictionary's slot and the diagram shapes' Details route.
void RegisterDetailDialogDispatch();

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSTDDoc;

// One transition of the current diagram as a state table sees it: the states it leaves and
// enters, its event and its action as the document's method gives it. Names are entry names, at
// most 200 characters; the action at most 255.
struct TransitionRec {
    std::string FromState;
    std::string Event;
    std::string Action;
    std::string ToState;
};

// What the "Generate Table" dialog decides for one run.
struct StateTableGenerationOptions {
    // The transitions inside the child diagrams of the current diagram's subdiagram boxes (one
    // level down) count too; the event list always looks there.
    bool IncludeSubdiagrams = true;
    // Headings and next states are shown without their namespace; entry names keep it.
    bool StripNamespace = true;
};

// The generators fill the document's current table from its current diagram. They never stop
// early: a transition that cannot be placed (a dangling end, heads at both ends or at neither,
// shapes other than states and subdiagram boxes) and a row or column past the table's 250 set the
// last-error word (2553, 2554, 2552; a later problem replaces an earlier one) and the rest of the
// table is generated. The caller shows the word.

// The current diagram's transitions, resolved through subdiagram boxes, in drawing order.
std::vector<TransitionRec> CollectTransitions(TSTDDoc &document, const StateTableGenerationOptions &options);
// A state transition matrix: states down the column after the `inputs` input columns, events
// along row 1, each cell the action and next state.
void GenerateStateTransitionMatrix(TSTDDoc &document, const StateTableGenerationOptions &options, std::int16_t inputs);
// One row per transition: state, event, action, next state.
void GenerateStateTransitionTable(TSTDDoc &document, const StateTableGenerationOptions &options);
// The matrix with each cell holding the number of its next state's row (the state's number).
void GenerateSMStateTransitionTable(TSTDDoc &document, const StateTableGenerationOptions &options);
// One row per event label named "E:" in the actions of the transitions (label, meaning, data).
void GenerateEventList(TSTDDoc &document, const StateTableGenerationOptions &options);

// The parts of an event text after its "E:": the label before the first ":", the meaning after
// it (leading blanks skipped) up to the first "(", the event data from there to the next ")".
struct EventListText {
    std::string Label;
    std::string Meaning;
    std::string Data;
};
EventListText SplitEventListText(const std::string &text);
// The text after the "E:" of an action that names an event (its first "E" followed by ":");
// false for any other action.
bool EventTextOfAction(const std::string &action, std::string &eventText);

#pragma once

// Gives the dictionary's and the requirement document's list and verify commands their report
// routines, and answers the dictionary's text-report hooks.
void RegisterDictionaryTextReports();

#pragma once

#include <QString>

// What drawing a topic asks of the navigation and of the parameter file: whether a link run or an
// action run leads anywhere (and is therefore kept), and the "$$" parameter words replaced in a
// text. The window's navigation answers the first two (NavigationTopicServices); until the
// parameter file is read, texts are left as they are. AllShownServices keeps every run.
class HelpTopicServices {
public:
    virtual ~HelpTopicServices() = default;
    // `contentsPage` names the reading page whose current topic owns the local links.
    virtual bool LinkIsShown(bool contentsPage, const QString &words) = 0;
    virtual bool ActionIsShown(int actionNumber) = 0;
    virtual QString ParameterReplacement(const QString &text) = 0;
    // A topic drawn where no reading page shows it (a page of a printed book) owns the local links
    // of its own runs; 0 returns them to the page's current topic.
    virtual void SetDrawnTopic(int topic) { (void)topic; }
};

// Keeps every link and action run and leaves texts as they are.
class AllShownServices : public HelpTopicServices {
public:
    bool LinkIsShown(bool, const QString &) override { return true; }
    bool ActionIsShown(int) override { return true; }
    QString ParameterReplacement(const QString &text) override { return text; }
};

#pragma once

#include <QString>
#include <set>

// What the start-up loaded and, when it stopped part-way, why. A start that stopped leaves the
// main window usable; the program then keeps every file the start-up did not read as it is,
// rather than replacing it with what it holds in memory, and keys nothing without the timing.
class StartupRecord {
public:
    // The start-up read the file whole, or created it, missing, from its defaults: what the
    // program holds for it is then what the file holds.
    void noteLoaded(const QString& name);
    // The start stopped at `where` (the context it reported, naming the file and line);
    // `mend` tells the user what to put right before starting again.
    void noteStopped(const QString& where, const QString& mend);

    bool stopped() const { return stopped_; }
    // True unless the start stopped before reading or creating this file, one of those the
    // program rewrites later (settings, scales, history).
    bool mayReplace(const QString& name) const;
    // Where the start stopped and how to mend it, for the reports that follow from it.
    QString whereStopped() const { return where_; }
    QString mend() const { return mend_; }

private:
    std::set<QString> loaded_; // lower-case names: files are found without regard to case
    bool stopped_ = false;
    QString where_;
    QString mend_;
};

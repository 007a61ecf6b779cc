#pragma once

#include "tarvoplot/history/sweep_record.h"

#include <QObject>
#include <vector>

namespace tarvo {

// Every sweep of the session, measured or opened, in the order they were taken.
//
// Memory: a record holds one SweepDataSet, eight arrays of at most 501 doubles and a bit per
// point, about 32 KB at 500 points (a typical 50-point band sweep, 4 KB). A long session of
// 300 full sweeps keeps some 10 MB, which is why records are kept whole rather than trimmed;
// remove() gives a record's memory back at once.
class SweepHistory : public QObject {
    Q_OBJECT
public:
    explicit SweepHistory(QObject *parent = nullptr);

    // Takes the record in and returns its id (1, 2, ...; never reused). The record's own id is
    // ignored. An empty name becomes the file's base name for an opened sweep (sourceFile
    // set), otherwise "Sweep N", N counting the measured sweeps of the session. A record that
    // has no time is taken now. New records are not shown as overlays until setShown().
    int add(SweepRecord record);
    // The same, and the record becomes the current data: one change, not two.
    int addCurrent(SweepRecord record);
    bool rename(int id, const QString &name);
    bool setNote(int id, const QString &note);
    bool setShown(int id, bool shown);
    // The record's points after a change the user made to them (a point's sign flipped).
    bool setData(int id, const SweepDataSet &data);
    bool isShown(int id) const;
    bool remove(int id);

    // Records ordered by the time they were taken; records of the same time by id.
    const std::vector<SweepRecord> &records() const { return records_; }
    const SweepRecord *find(int id) const;

    // The record's colour slot: the n-th record ever added (from 0) has slot n, kept when
    // others are removed. -1 for an id that is not here.
    int colorSlot(int id) const;

    // The record whose data the window shows as the current sweep; 0 for none.
    void setCurrentId(int id);
    int currentId() const { return currentId_; }

signals:
    void changed();

private:
    struct State {
        int id;
        int slot;
        bool shown;
    };
    // Takes the record in as add() says, without telling anyone yet.
    int insert(SweepRecord record);
    const State *state(int id) const;
    SweepRecord *record(int id);

    std::vector<SweepRecord> records_;
    std::vector<State> states_; // in id order
    int nextId_ = 1;
    int measuredCount_ = 0;
    int currentId_ = 0;
};

} // namespace tarvo

/*
 * Keeps sweep records in order of the time they were taken and, in a second list ordered by id,
 * how each is shown. The two lists hold the same ids, so insert and remove have to change both.
 * The public methods that change something emit changed() once the change is complete; those for
 * name, note, shown and current stay silent when the value is already the same.
 */
#include "tarvoplot/history/sweep_history.h"

#include <QFileInfo>
#include <algorithm>

namespace tarvo {

SweepHistory::SweepHistory(QObject *parent) : QObject(parent) {}

int SweepHistory::add(SweepRecord record) {
    const int id = insert(std::move(record));
    emit changed();
    return id;
}

int SweepHistory::addCurrent(SweepRecord record) {
    const int id = insert(std::move(record));
    // Set before the signal, so listeners find the new record already current and get one signal
    // instead of two.
    currentId_ = id;
    emit changed();
    return id;
}

int SweepHistory::insert(SweepRecord record) {
    // Ids only grow, which keeps states_ sorted although new states are simply appended.
    const int id = nextId_++;
    record.id = id;
    // The time has to be settled before the search below, which orders by it.
    if (!record.taken.isValid())
        record.taken = QDateTime::currentDateTimeUtc();
    record.taken = record.taken.toUTC();
    // Counts measured sweeps, also those that bring a name, and is not lowered by remove. The
    // third one is "Sweep 3" even if the first two are gone.
    if (record.sourceFile.isEmpty())
        ++measuredCount_;
    if (record.name.trimmed().isEmpty())
        record.name = record.sourceFile.isEmpty() ? QStringLiteral("Sweep %1").arg(measuredCount_)
                                                  : QFileInfo(record.sourceFile).completeBaseName();
    // After the last record taken no later than this one: an opened file of last week goes
    // before today's sweeps.
    const auto at = std::upper_bound(
        records_.begin(), records_.end(), record.taken,
        [](const QDateTime &taken, const SweepRecord &r) { return taken < r.taken; });
    records_.insert(at, std::move(record));
    // The colour slot follows from the id and not from the position, so it stays the same when
    // other records come and go.
    states_.push_back({id, id - 1, false});
    return id;
}

const SweepHistory::State *SweepHistory::state(int id) const {
    // This binary search relies on states_ being in ascending order of id.
    const auto it = std::lower_bound(states_.begin(), states_.end(), id,
                                     [](const State &s, int wanted) { return s.id < wanted; });
    return it != states_.end() && it->id == id ? &*it : nullptr;
}

SweepRecord *SweepHistory::record(int id) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [id](const SweepRecord &r) { return r.id == id; });
    return it == records_.end() ? nullptr : &*it;
}

const SweepRecord *SweepHistory::find(int id) const {
    return const_cast<SweepHistory *>(this)->record(id);
}

bool SweepHistory::rename(int id, const QString &name) {
    SweepRecord *r = record(id);
    // False means an unknown id or a blank name; an unchanged name still returns true.
    if (!r || name.trimmed().isEmpty())
        return false;
    if (r->name != name) {
        r->name = name;
        emit changed();
    }
    return true;
}

bool SweepHistory::setNote(int id, const QString &note) {
    SweepRecord *r = record(id);
    if (!r)
        return false;
    if (r->note != note) {
        r->note = note;
        emit changed();
    }
    return true;
}

bool SweepHistory::setData(int id, const SweepDataSet &data) {
    SweepRecord *r = record(id);
    // A trace-only record keeps its points outside data, so new data is refused.
    if (!r || r->isTraceOnly())
        return false;
    // The data is not compared with the old, so this signals on each successful call.
    r->data = data;
    emit changed();
    return true;
}

bool SweepHistory::setShown(int id, bool shown) {
    State *s = const_cast<State *>(state(id));
    if (!s)
        return false;
    if (s->shown != shown) {
        s->shown = shown;
        emit changed();
    }
    return true;
}

bool SweepHistory::isShown(int id) const {
    const State *s = state(id);
    return s && s->shown;
}

int SweepHistory::colorSlot(int id) const {
    const State *s = state(id);
    return s ? s->slot : -1;
}

bool SweepHistory::remove(int id) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [id](const SweepRecord &r) { return r.id == id; });
    if (it == records_.end())
        return false;
    records_.erase(it);
    // The record is gone but its state is still there, so state(id) finds it; its distance from
    // data() gives the position to erase.
    states_.erase(states_.begin() + (state(id) - states_.data()));
    // No other record takes over: 0 stands for no current sweep.
    if (currentId_ == id)
        currentId_ = 0;
    emit changed();
    return true;
}

void SweepHistory::setCurrentId(int id) {
    // Passing 0 clears the current sweep, while an unknown id leaves it as it was.
    if (id != 0 && !state(id))
        return;
    if (currentId_ != id) {
        currentId_ = id;
        emit changed();
    }
}

} // namespace tarvo

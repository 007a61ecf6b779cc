/*
 * Reads the installed Hamlib's model list once and answers lookups from it. The first call to any
 * of the public functions loads the backends, has Hamlib pass each model to collect(), and sorts
 * the result; later calls reuse that list, which never changes while the program runs.
 */
#include "platform/hamlib/hamlib_models.h"

#include "platform/hamlib/hamlib_radio.h"

#include <hamlib/rig.h>

#include <algorithm>

namespace tarvo {

namespace {

QString statusText(rig_status_e status) {
    return QString::fromLatin1(rig_strstatus(status));
}

// Called by rig_list_foreach() for each model, with `data` being the list allModels() is filling.
// Names are copied into QStrings, so the list does not point into Hamlib's memory.
int collect(const rig_caps *caps, rig_ptr_t data) {
    auto *models = static_cast<QList<HamlibModel> *>(data);
    HamlibModel m;
    m.number = static_cast<int>(caps->rig_model);
    m.maker = QString::fromLatin1(caps->mfg_name).trimmed();
    m.model = QString::fromLatin1(caps->model_name).trimmed();
    m.status = statusText(caps->status);
    m.serial = caps->port_type == RIG_PORT_SERIAL;
    m.network = caps->port_type == RIG_PORT_NETWORK || caps->port_type == RIG_PORT_UDP_NETWORK;
    models->append(m);
    return 1; // go on
}

const QList<HamlibModel> &allModels() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const QList<HamlibModel> models = [] {
        // Loading the backends talks on standard error unless told to be quiet.
        EnsureHamlibDebugLevel();
        rig_load_all_backends();
        QList<HamlibModel> list;
        rig_list_foreach(collect, &list);
        std::sort(list.begin(), list.end(), [](const HamlibModel &a, const HamlibModel &b) {
            const int maker = a.maker.compare(b.maker, Qt::CaseInsensitive);
            if (maker != 0)
                return maker < 0;
            // Makers equal but for case fall through to the model name, then to the number, which
            // gives same-named models a fixed order.
            const int model = a.model.compare(b.model, Qt::CaseInsensitive);
            return model != 0 ? model < 0 : a.number < b.number;
        });
        return list;
    }();
    return models;
}

} // namespace

QList<HamlibModel> HamlibModels() {
    return allModels();
}

std::optional<HamlibModel> FindHamlibModel(int number) {
    for (const HamlibModel &m : allModels())
        if (m.number == number)
            return m;
    return std::nullopt;
}

QString HamlibModelName(int number) {
    if (auto m = FindHamlibModel(number))
        return QStringLiteral("%1 %2 (Hamlib model %3)").arg(m->maker, m->model).arg(number);
    return QStringLiteral("Hamlib model %1").arg(number);
}

} // namespace tarvo

#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tarvo {

// One radio model Hamlib knows.
struct HamlibModel {
    int number = 0;
    QString maker;
    QString model;
    QString status;       // "Stable", "Beta", "Alpha", "Untested"
    bool serial = false;  // reached over a serial device (the speed applies)
    bool network = false; // reached over the network (host:port)
};

// Every model of the installed Hamlib, by maker and then model.
QList<HamlibModel> HamlibModels();
std::optional<HamlibModel> FindHamlibModel(int number);

// "Kenwood TS-2000 (model 2014)", or "model N" for a number Hamlib does not know.
QString HamlibModelName(int number);

} // namespace tarvo

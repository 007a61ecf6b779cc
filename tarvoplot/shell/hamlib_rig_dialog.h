#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace tarvo {

// Setup mode's chooser for the "Hamlib" path: Hamlib's models (maker and model, filtered as
// one types), the port (a port-map name such as "Com02", a device path, or host:port for
// rigctld) and the speed (the Rig Baud Rate list).
class HamlibRigDialog : public QDialog {
    Q_OBJECT
public:
    HamlibRigDialog(int model, const QString &port, const QStringList &speeds, const QString &speed,
                    QWidget *parent = nullptr);

    // The chosen model; 0 when none is selected.
    int model() const;
    QString port() const;
    QString speed() const;

    void setFilter(const QString &text);
    int visibleModelCount() const;
    void selectModel(int number);

private:
    void selectFirstVisible();

    QLineEdit *m_filter;
    QTableView *m_models;
    QStandardItemModel *m_source;
    QSortFilterProxyModel *m_proxy;
    QComboBox *m_port;
    QComboBox *m_speed;
};

// True when every blank-separated word of `filter` occurs (ignoring case) in `text`.
bool MatchesAllWords(const QString &text, const QString &filter);

} // namespace tarvo

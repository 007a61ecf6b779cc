#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace tarvo {

// How a small program's command line ends when the program is not to run: --help and
// --version print the message on standard output, a mistake prints it on standard error.
struct EarlyExit {
    bool error = false;
    QString message;
};

// Parses `arguments` (help and version options already added) and deals with what every one
// of our tools treats alike; nothing when the program goes on to its own options.
inline std::optional<EarlyExit> ParseStandardOptions(QCommandLineParser &parser,
                                                     const QStringList &arguments,
                                                     const QCommandLineOption &help,
                                                     const QCommandLineOption &version) {
    if (!parser.parse(arguments))
        return EarlyExit{true, parser.errorText()};
    if (parser.isSet(help))
        return EarlyExit{false, parser.helpText()};
    if (parser.isSet(version))
        return EarlyExit{false,
                         QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                       QCoreApplication::applicationVersion())};
    if (!parser.positionalArguments().isEmpty())
        return EarlyExit{
            true, QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments()[0])};
    return std::nullopt;
}

} // namespace tarvo

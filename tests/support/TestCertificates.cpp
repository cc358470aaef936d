/*
 * Runs the certificate script synchronously into a temporary directory that lives as long as the
 * object, and throws unless the script exits normally with 0 within 60 seconds.
 */
#include "TestCertificates.h"

#include <QProcess>
#include <stdexcept>

TestCertificates::TestCertificates() {
    if (!_dir.isValid())
        throw std::runtime_error("cannot create a temporary directory for certificates");
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(TAVUNA_SOURCE_DIR "/scripts/make-certs"), {_dir.path()});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error("scripts/make-certs failed");
}

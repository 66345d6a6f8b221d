#pragma once

// The steps of a data file's rewrite that a test makes fail, as rows of a Qt Test table: each of
// them must leave the old file byte for byte and no scratch copy behind.

#include "base/filerewrite.h"

#include <QTest>

Q_DECLARE_METATYPE(RewriteStep)

inline void AddFailedRewriteStepRows(const char* column)
{
    QTest::addColumn<RewriteStep>(column);
    QTest::newRow("scratch copy cannot be made") << RewriteStep::Create;
    QTest::newRow("disk full half-way") << RewriteStep::Write;
    QTest::newRow("flush fails") << RewriteStep::Flush;
    QTest::newRow("fsync fails") << RewriteStep::Sync;
    QTest::newRow("rename fails") << RewriteStep::Rename;
}

#pragma once

#include <QObject>

class ZvOptimizerValues;

// Population search for the parameter set with the lowest score; the step shrinks pass by pass.
class ZvOptimizer : public QObject
{
    Q_OBJECT
public:
    explicit ZvOptimizer(QObject *parent = nullptr);

    // values is the start set and receives the best set found; second is an optional
    // second start set (values takes its place when null).
    void optimize(ZvOptimizerValues *values, ZvOptimizerValues *second = nullptr);
};

#pragma once

// The caller's parameter set for ZvOptimizer: how it is varied and scored.
class ZvOptimizerValues
{
public:
    // Computes score; initial is true only for the single call on the start values.
    virtual void evaluate(bool initial) = 0;
    // Changes the parameters at random by an amount that shrinks from 1 to 0.0004.
    virtual void vary(double amount) = 0;
    // A new, independent set with the same parameters and score (owned by the caller).
    virtual ZvOptimizerValues *clone() const = 0;
    // Takes over the parameters and the score of other.
    virtual void assignFrom(const ZvOptimizerValues *other) = 0;

    virtual ~ZvOptimizerValues() = default;

    double score = 0.0; // lower is better
};

#pragma once
// One link of a snake's neck: an enemy of its own, copied from a registered
// template, with the bend its joint allows and how hard the joint pulls
// toward the snake's target. Each record owns its enemy: a copied record
// makes a new enemy of the same template, so that two snakes of one
// template never drive the same sections.

#include "core/Types.h"

#include <memory>

class CEnemy;

class SnakeSection
{
public:
    // A new section enemy copied from the template.
    SnakeSection(CEnemy* pTemplate, f32 f32MaxAngle, f32 f32Gain);
    SnakeSection(const SnakeSection& other);
    SnakeSection& operator=(const SnakeSection&) = delete;
    SnakeSection(SnakeSection&&) noexcept = default;
    ~SnakeSection();

    std::unique_ptr<CEnemy> m_pSection;
    CEnemy* m_pTemplate; // registered, not owned
    f32 m_f32MaxAngle;   // radians either way
    f32 m_f32Gain;
};

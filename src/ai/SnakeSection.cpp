/*
 * Builds each section record with a newly made enemy of its own. The copy constructor goes through
 * the same constructor, so a copied record never shares the other record's enemy.
 */
#include "ai/SnakeSection.h"

#include "actors/Enemy.h"

SnakeSection::SnakeSection(CEnemy* pTemplate, f32 f32MaxAngle, f32 f32Gain)
    : m_pSection(std::make_unique<CEnemy>()), m_pTemplate(pTemplate), m_f32MaxAngle(f32MaxAngle), m_f32Gain(f32Gain)
{
    m_pTemplate->CopyFrom(*m_pSection);
}

SnakeSection::SnakeSection(const SnakeSection& other)
    : SnakeSection(other.m_pTemplate, other.m_f32MaxAngle, other.m_f32Gain)
{
}

SnakeSection::~SnakeSection() = default;

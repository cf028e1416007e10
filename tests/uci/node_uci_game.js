// node-uci, a UCI client library of npm, drives the engine through a short
// game against itself (every form of "go" it offers in turn), then an
// infinite search ended by "stop". The moves go to the file named second.
'use strict'
const fs = require('fs')
const { Engine } = require('node-uci')

const [enginePath, movesFile] = process.argv.slice(2)

function check(condition, what) {
  if (!condition) throw new Error(what)
}

async function main() {
  const engine = new Engine(enginePath)
  await engine.init()
  check(/^Tavorix /.test(engine.id.name), `id name: ${engine.id.name}`)
  for (const name of ['Hash', 'Clear Hash', 'Ponder', 'OwnBook', 'GaviotaTbPath', 'Move Overhead'])
    check(engine.options.has(name), `option ${name} missing`)
  await engine.setoption('Hash', '4')
  await engine.setoption('Move Overhead', '20')
  await engine.isready()
  await engine.ucinewgame()

  const moves = []
  const forms = [
    { depth: 4 },
    { movetime: 150 },
    { wtime: 20000, btime: 20000, winc: 100, binc: 100 },
    { nodes: 30000 },
    { wtime: 30000, btime: 30000, movestogo: 20 },
  ]
  let over = false
  let reported = 0
  for (let ply = 0; ply < 30 && !over; ply++) {
    await engine.position('startpos', moves)
    const result = await engine.go(forms[ply % forms.length])
    if (result.bestmove === '0000') {
      over = true
      break
    }
    check(/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(result.bestmove), `bestmove ${result.bestmove} at ply ${ply}`)
    // A search that goes on from the last one may answer before its first
    // line; one to a depth always reports.
    const infos = result.info.filter(i => typeof i.depth === 'number' && i.score && i.pv)
    if (infos.length > 0) reported++
    check(infos.length > 0 || !forms[ply % forms.length].depth, `no info line at ply ${ply}`)
    moves.push(result.bestmove)
  }

  check(reported * 2 >= moves.length, `info lines for ${reported} moves of ${moves.length}`)

  let stopped = null
  if (!over) {
    await engine.position('startpos', moves)
    const emitter = engine.goInfinite()
    await new Promise(resolve => emitter.on('data', d => d.depth >= 3 && resolve()))
    stopped = await engine.stop()
    check(stopped.bestmove, 'no bestmove after stop')
  }
  await engine.quit()
  fs.writeFileSync(movesFile, moves.join(' ') + '\n')
  console.log(`${moves.length} moves: ${moves.join(' ')}`)
  if (stopped) console.log(`infinite search stopped: bestmove ${stopped.bestmove}`)
}

main().catch(error => {
  console.error(error)
  process.exit(1)
})

// Stands in for the game's sound worker (same messages): a clip named
// "long:FRAMES:CHANNELS:…" gets samples of a known pattern, an "odd" one is
// unknown to it, and "crash" makes it fail as a broken module would.
'use strict';

const pattern = (i) => ((i * 37) % 20000) - 10000;

self.onmessage = (event) => {
  const { id, key } = event.data;
  const [kind, frames, channels] = key.split(':');
  if (kind === 'crash') throw new Error('the fake worker fails on purpose');
  if (kind !== 'long') {
    postMessage({ id, unknown: true });
    return;
  }
  const samples = new Int16Array(Number(frames) * Number(channels));
  for (let i = 0; i < samples.length; i++) samples[i] = pattern(i);
  postMessage({ id, samples }, [samples.buffer]);
};
